// Timed actions on nodes: scale-to, move-to, bounce-out easing, sequence, repeat forever.
// An action starts on the first action step after it is run (taking the node's values of
// that moment as its start) and advances by each later step's time; a zero-duration action
// takes its full effect on that first step. Several actions on one node run side by side.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/geometry.h"

namespace tk {

class Node;

class Action {
 public:
  virtual ~Action() = default;
  virtual void startWithTarget(Node* target) { target_ = target; }
  // Advances by `dt` seconds of running game time.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;
  Node* target() const { return target_; }

 protected:
  Node* target_ = nullptr;
};

// An action with a fixed duration whose effect is a function of progress 0..1.
class FiniteTimeAction : public Action {
 public:
  explicit FiniteTimeAction(float duration) : duration_(duration) {}
  float duration() const { return duration_; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  // Sets the effect at progress t (0 = start, 1 = end).
  virtual void update(float t) = 0;
  virtual std::unique_ptr<FiniteTimeAction> clone() const = 0;

 protected:
  float duration_;
  float elapsed_ = 0;
  bool firstTick_ = true;
};

class ScaleTo : public FiniteTimeAction {
 public:
  static std::unique_ptr<ScaleTo> create(float duration, float scale);
  static std::unique_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
  ScaleTo(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::unique_ptr<FiniteTimeAction> clone() const override;

 private:
  float endX_, endY_, startX_ = 1, startY_ = 1;
};

class MoveTo : public FiniteTimeAction {
 public:
  static std::unique_ptr<MoveTo> create(float duration, Vec2 position);
  MoveTo(float duration, Vec2 position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::unique_ptr<FiniteTimeAction> clone() const override;

 private:
  Vec2 end_, start_;
};

// Runs the inner action with progress bent by the usual bounce-out curve (arrives, then
// bounces on the end value three times with falling height).
class EaseBounceOut : public FiniteTimeAction {
 public:
  static std::unique_ptr<EaseBounceOut> create(std::unique_ptr<FiniteTimeAction> inner);
  explicit EaseBounceOut(std::unique_ptr<FiniteTimeAction> inner);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::unique_ptr<FiniteTimeAction> clone() const override;
  static float bounceOut(float t);

 private:
  std::unique_ptr<FiniteTimeAction> inner_;
};

// Runs its actions one after another; the duration is their sum.
class Sequence : public FiniteTimeAction {
 public:
  static std::unique_ptr<Sequence> create(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
  template <class... A>
  static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
    std::vector<std::unique_ptr<FiniteTimeAction>> list;
    (list.push_back(std::move(actions)), ...);
    return create(std::move(list));
  }
  explicit Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  std::unique_ptr<FiniteTimeAction> clone() const override;

 private:
  std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
  std::vector<float> ends_;  // cumulative end time of each action
  int current_ = -1;
};

// Repeats a finite action without end; never done.
class RepeatForever : public Action {
 public:
  static std::unique_ptr<RepeatForever> create(std::unique_ptr<FiniteTimeAction> inner);
  explicit RepeatForever(std::unique_ptr<FiniteTimeAction> inner);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return false; }

 private:
  std::unique_ptr<FiniteTimeAction> inner_;
  float time_ = 0;  // into the current round
  bool firstTick_ = true;
};

// Steps every running action once per frame while the game loop runs.
class ActionManager {
 public:
  void add(Node* target, std::unique_ptr<Action> action);
  void removeAllFor(const Node* target);
  std::size_t countFor(const Node* target) const;
  std::size_t count() const;
  void update(float dt);
  void clear();

 private:
  struct Entry {
    Node* target;
    std::unique_ptr<Action> action;
    bool started = false;
    bool dead = false;  // removed; freed after the current pass
  };
  std::vector<Entry> entries_;
  bool updating_ = false;
};

}  // namespace tk
