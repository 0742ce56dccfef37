#include "toolkit/core/events.h"

#include <algorithm>
#include <unordered_map>

#include "toolkit/core/director.h"
#include "toolkit/core/node.h"
#include "toolkit/core/scene.h"

namespace tk {

EventListener::~EventListener() = default;

struct EventDispatcher::Impl {
  explicit Impl(const Director& owner) : director(owner) {}
  // Whose running scene and scene changes decide what is delivered.
  const Director& director;

  struct Entry {
    std::unique_ptr<EventListener> listener;
    TouchListener* touch = nullptr;        // the same object when it is a touch listener
    KeyboardListener* keyboard = nullptr;  // ... or a keyboard listener
    bool dead = false;
  };
  // Owned one by one: entries removed during a dispatch stay alive until it ends.
  std::vector<std::unique_ptr<Entry>> entries;
  std::unordered_map<std::uint64_t, Entry*> byId;
  // Touch id -> the listeners that claimed it, in the order they claimed it.
  std::map<int, std::vector<std::uint64_t>> claims;
  std::uint64_t nextId = 1;
  int depth = 0;
  // Scratch space reused between dispatches.
  std::unordered_map<const Node*, std::size_t> drawIndex;
  std::vector<std::pair<std::size_t, Entry*>> order;

  void sweep() {
    if (depth > 0) return;
    std::erase_if(entries, [this](const std::unique_ptr<Entry>& e) {
      if (!e->dead) return false;
      byId.erase(e->listener->id());
      return true;
    });
  }

  // Whether the listener may receive input now: alive, its node in the running scene and
  // its node's listeners not paused.
  bool active(const Entry* e) const {
    if (e->dead) return false;
    const Node* target = e->listener->target();
    if (!target || target->eventListenersPaused()) return false;
    const Node* root = target;
    while (root->parent()) root = root->parent();
    return root == director.runningScene();
  }

  void indexDrawOrder(const Node* node, std::size_t& next) {
    const auto& kids = node->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) indexDrawOrder(kids[i].get(), next);
    drawIndex[node] = next++;
    for (; i < kids.size(); ++i) indexDrawOrder(kids[i].get(), next);
  }

  // The active listeners of one kind, topmost node first; listeners of one node keep the
  // order in which they were added.
  template <class Pick>
  std::vector<Entry*> prioritised(Pick pick) {
    std::vector<Entry*> result;
    const Scene* scene = director.runningScene();
    if (!scene) return result;
    drawIndex.clear();
    std::size_t next = 0;
    indexDrawOrder(scene, next);
    order.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Entry* e = entries[i].get();
      if (!pick(e) || !active(e)) continue;
      auto it = drawIndex.find(e->listener->target());
      if (it == drawIndex.end()) continue;
      order.emplace_back(it->second, e);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    result.reserve(order.size());
    for (auto& [index, e] : order) result.push_back(e);
    return result;
  }

  Entry* find(std::uint64_t id) {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
  }

  // Offers a new touch to the touch listeners, topmost first, until one that claims it
  // swallows it or a handler stops the event. A new touch with an id still in use replaces
  // the old one.
  void offerNewTouch(Touch& touch) {
    claims.erase(touch.id());
    for (Entry* e : prioritised([](const Entry* entry) { return entry->touch; })) {
      if (!active(e)) continue;  // an earlier handler may have removed or paused it
      TouchListener* l = e->touch;
      if (!l->onTouchBegan) continue;
      Event event;
      const std::uint64_t id = l->id();
      const bool swallow = l->swallowTouches;
      if (l->onTouchBegan(&touch, &event)) {
        claims[touch.id()].push_back(id);
        if (swallow) break;
      }
      if (event.isStopped()) break;
    }
  }

  // A move, end or cancel goes to the listeners that claimed the touch, in claim order; an
  // end or cancel releases the claims.
  void deliverToClaimers(TouchPhase phase, Touch& touch) {
    auto it = claims.find(touch.id());
    if (it == claims.end()) return;
    const std::vector<std::uint64_t> claimers = it->second;
    if (phase != TouchPhase::Moved) claims.erase(it);
    for (std::uint64_t id : claimers) {
      Entry* e = find(id);
      if (!e || !active(e)) continue;
      Event event;
      deliver(*e->touch, phase, touch, event);
      if (event.isStopped()) break;
    }
  }

  static void deliver(TouchListener& l, TouchPhase phase, Touch& touch, Event& event) {
    const auto& handler = phase == TouchPhase::Moved   ? l.onTouchMoved
                          : phase == TouchPhase::Ended ? l.onTouchEnded
                                                       : l.onTouchCancelled;
    if (handler) handler(&touch, &event);
  }
};

EventDispatcher::EventDispatcher(const Director& director)
    : impl_(std::make_unique<Impl>(director)) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(
    std::unique_ptr<EventListener> listener, Node* target) {
  if (!listener || !target) return;
  auto entry = std::make_unique<Impl::Entry>();
  listener->target_ = target;
  listener->id_ = impl_->nextId++;
  entry->touch = dynamic_cast<TouchListener*>(listener.get());
  entry->keyboard = dynamic_cast<KeyboardListener*>(listener.get());
  entry->listener = std::move(listener);
  impl_->byId[entry->listener->id()] = entry.get();
  impl_->entries.push_back(std::move(entry));
}

void EventDispatcher::removeListenersFor(const Node* target) {
  bool any = false;
  for (auto& e : impl_->entries) {
    if (!e->dead && e->listener->target() == target) {
      e->dead = true;
      any = true;
    }
  }
  if (any) impl_->sweep();
}

std::size_t EventDispatcher::listenerCount() const {
  return static_cast<std::size_t>(std::count_if(impl_->entries.begin(), impl_->entries.end(),
                                                [](const auto& e) { return !e->dead; }));
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int touchId, Vec2 locationInView) {
  ++inputs_;
  Impl& im = *impl_;
  if (im.director.isInTransition()) return;
  ++im.depth;
  Touch touch(touchId, locationInView, im.director.convertToGL(locationInView));
  if (phase == TouchPhase::Began)
    im.offerNewTouch(touch);
  else
    im.deliverToClaimers(phase, touch);
  --im.depth;
  im.sweep();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
  ++inputs_;
  Impl& im = *impl_;
  if (im.director.isInTransition()) return;
  ++im.depth;
  std::vector<Impl::Entry*> listeners =
      im.prioritised([](const Impl::Entry* e) { return e->keyboard; });
  for (Impl::Entry* e : listeners) {
    if (!im.active(e)) continue;
    KeyboardListener* l = e->keyboard;
    Event event;
    if (pressed) {
      if (l->onKeyPressed) l->onKeyPressed(key, &event);
    } else {
      if (l->onKeyReleased) l->onKeyReleased(key, &event);
    }
    if (event.isStopped()) break;
  }
  --im.depth;
  im.sweep();
}

void EventDispatcher::clear() {
  for (auto& e : impl_->entries) e->dead = true;
  impl_->claims.clear();
  impl_->sweep();
}

}  // namespace tk
