// Touches, keys and the listeners that receive them.
//
// One-touch-at-a-time listeners: every finger is its own touch and is offered to the
// listeners one by one, topmost node first (the reverse of drawing order). A listener whose
// `onTouchBegan` returns true claims that touch and later receives its moves, its end and its
// cancel; a claiming listener that swallows stops the offer to the listeners below it.
// Listeners whose target node is paused (Node::pauseEventListeners) or not in the running
// scene receive nothing. While its director runs a scene transition, the dispatcher delivers
// no input at all: touches and keys that arrive then are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/core/geometry.h"

namespace tk {

class Director;
class Node;

using KeyCode = int;
constexpr KeyCode KEY_BACK = 6;  // the device's Back key (Escape / Backspace on a desktop)

class Touch {
 public:
  Touch(int id, Vec2 locationInView, Vec2 location)
      : id_(id), locationInView_(locationInView), location_(location) {}
  int id() const { return id_; }
  // Where the view reports the touch: design points, origin at the top left.
  Vec2 locationInView() const { return locationInView_; }
  // The same point in world (GL) coordinates, origin at the bottom left.
  Vec2 location() const { return location_; }

 private:
  int id_;
  Vec2 locationInView_;
  Vec2 location_;
};

class Event {
 public:
  void stopPropagation() { stopped_ = true; }
  bool isStopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

class EventListener {
 public:
  virtual ~EventListener();
  Node* target() const { return target_; }
  std::uint64_t id() const { return id_; }

 private:
  friend class EventDispatcher;
  Node* target_ = nullptr;
  std::uint64_t id_ = 0;
};

class TouchListener : public EventListener {
 public:
  static std::unique_ptr<TouchListener> create() { return std::make_unique<TouchListener>(); }
  std::function<bool(Touch*, Event*)> onTouchBegan;
  std::function<void(Touch*, Event*)> onTouchMoved;
  std::function<void(Touch*, Event*)> onTouchEnded;
  std::function<void(Touch*, Event*)> onTouchCancelled;
  bool swallowTouches = false;
};

class KeyboardListener : public EventListener {
 public:
  static std::unique_ptr<KeyboardListener> create() { return std::make_unique<KeyboardListener>(); }
  std::function<void(KeyCode, Event*)> onKeyPressed;
  std::function<void(KeyCode, Event*)> onKeyReleased;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
 public:
  // Delivers to the listeners in `director`'s running scene, which outlives the dispatcher.
  explicit EventDispatcher(const Director& director);
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // The listener lives until its target node dies (or removeListenersFor).
  void addEventListenerWithSceneGraphPriority(std::unique_ptr<EventListener> listener,
                                              Node* target);
  void removeListenersFor(const Node* target);
  std::size_t listenerCount() const;

  // Input from the backend or the harness; `locationInView` in design points, top left.
  void dispatchTouch(TouchPhase phase, int touchId, Vec2 locationInView);
  void dispatchKey(KeyCode key, bool pressed);
  void clear();
  // How many input events have come in so far (delivered or not); the director uses it to
  // tell idle frames.
  std::uint64_t inputCount() const { return inputs_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t inputs_ = 0;
};

}  // namespace tk
