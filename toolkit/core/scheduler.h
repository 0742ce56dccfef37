// Timed callbacks keyed by (target node, key).
//
// Rules the game relies on:
// - Scheduling a key that is already scheduled on the target only updates its interval; its
//   elapsed time, its delay and its remaining repeats stay, so a pending one-shot keeps its
//   due time and never runs twice.
// - A callback scheduled during a frame starts counting time from the next update; it does
//   not receive the time of the frame in which it was scheduled (scheduled from input or a
//   scene build, that frame's update only starts its clock; scheduled from a callback, it
//   counts from the following update).
// - Callbacks due in the same update run in the order they were first scheduled. A repeating
//   callback keeps the remainder of each interval, so it does not drift; if one update spans
//   several intervals it runs once for each.
// - Nothing runs while the game loop is paused: the director simply stops calling update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tk {

class Node;

class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  // Runs `callback` after `delay` + `interval`, then every `interval`, `repeat` more times
  // (kRepeatForever: without end). A one-shot is interval 0, repeat 0, delay d.
  void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                float interval, unsigned repeat, float delay);
  void unschedule(const Node* target, const std::string& key);
  void unscheduleAllFor(const Node* target);
  bool isScheduled(const Node* target, const std::string& key) const;
  // Runs every update, before the timers, until the target dies.
  void scheduleUpdate(Node* target, std::function<void(float)> callback);
  std::size_t timerCount() const;
  // Seconds of game time until the next timer runs: 0 for a timer scheduled since the last
  // update, infinity without timers. Per-frame updates are not counted.
  double secondsUntilNextTimer() const;
  // How many callbacks (timers and per-frame updates) have run so far; the director uses
  // it to tell idle frames.
  std::uint64_t callCount() const { return calls_; }

  void update(float dt);
  void clear();

 private:
  struct Timer {
    Node* target;
    std::string key;
    std::function<void(float)> callback;
    double interval;
    double delay;
    double elapsed = 0;
    unsigned repeatsLeft;
    bool delayDone;
    bool fresh = true;  // scheduled since the last update
    bool dead = false;
    std::uint64_t order;
  };
  struct Updater {
    Node* target;
    std::function<void(float)> callback;
    bool fresh = true;
    bool dead = false;
  };
  // Moves one timer's clock on by `dt` and runs it as often as it came due.
  void advance(Timer& t, float dt);

  // Owned one by one so that a callback may schedule more while its own timer runs.
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Updater>> updaters_;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t calls_ = 0;
  bool updating_ = false;
};

}  // namespace tk
