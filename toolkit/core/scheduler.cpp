#include "toolkit/core/scheduler.h"

#include <algorithm>
#include <limits>

namespace tk {

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         float interval, unsigned repeat, float delay) {
  for (auto& t : timers_) {
    if (!t->dead && t->target == target && t->key == key) {
      t->interval = std::max(0.0f, interval);
      return;
    }
  }
  auto t = std::make_unique<Timer>();
  t->target = target;
  t->key = key;
  t->callback = std::move(callback);
  t->interval = std::max(0.0f, interval);
  t->delay = std::max(0.0f, delay);
  t->repeatsLeft = repeat;
  t->delayDone = false;
  t->order = nextOrder_++;
  timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
  for (auto& t : timers_)
    if (!t->dead && t->target == target && t->key == key) t->dead = true;
  if (!updating_) std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

void Scheduler::unscheduleAllFor(const Node* target) {
  for (auto& t : timers_)
    if (t->target == target) t->dead = true;
  for (auto& u : updaters_)
    if (u->target == target) u->dead = true;
  if (!updating_) {
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    std::erase_if(updaters_, [](const auto& u) { return u->dead; });
  }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
    return !t->dead && t->target == target && t->key == key;
  });
}

void Scheduler::scheduleUpdate(Node* target, std::function<void(float)> callback) {
  for (auto& u : updaters_) {
    if (!u->dead && u->target == target) {
      u->callback = std::move(callback);
      return;
    }
  }
  auto u = std::make_unique<Updater>();
  u->target = target;
  u->callback = std::move(callback);
  updaters_.push_back(std::move(u));
}

std::size_t Scheduler::timerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

double Scheduler::secondsUntilNextTimer() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& t : timers_) {
    if (t->dead) continue;
    if (t->fresh) return 0;
    const double due = t->delayDone ? t->interval : t->delay + t->interval;
    next = std::min(next, std::max(0.0, due - t->elapsed));
  }
  return next;
}

void Scheduler::update(float dt) {
  const bool outer = !updating_;
  updating_ = true;

  // Per-frame updates first. Those added during this pass wait for the next one.
  const std::size_t updaterCount = updaters_.size();
  for (std::size_t i = 0; i < updaterCount; ++i) {
    Updater* u = updaters_[i].get();
    if (u->dead) continue;
    u->fresh = false;
    ++calls_;
    u->callback(dt);
  }

  // Timers, in the order they were first scheduled (the vector keeps that order). A timer
  // that was scheduled since the last update only starts its clock here; one scheduled
  // during this pass starts with the next update.
  const std::size_t timerCount = timers_.size();
  for (std::size_t i = 0; i < timerCount; ++i) {
    Timer* t = timers_[i].get();
    if (t->dead) continue;
    if (t->fresh) {
      t->fresh = false;
      continue;
    }
    advance(*t, dt);
  }
  for (std::size_t i = timerCount; i < timers_.size(); ++i) timers_[i]->fresh = false;

  if (outer) {
    updating_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    std::erase_if(updaters_, [](const auto& u) { return u->dead; });
  }
}

void Scheduler::advance(Timer& t, float dt) {
  t.elapsed += dt;
  for (;;) {
    const double due = t.delayDone ? t.interval : t.delay + t.interval;
    if (t.elapsed < due) return;
    t.elapsed -= due;
    t.delayDone = true;
    const bool last = t.repeatsLeft == 0;
    if (!last && t.repeatsLeft != kRepeatForever) --t.repeatsLeft;
    if (last) t.dead = true;
    ++calls_;
    // The timer object stays alive to the end of the pass even if the callback
    // unschedules it or destroys its target.
    t.callback(static_cast<float>(due));
    // A zero interval runs once per update, never in a tight loop.
    if (t.dead || due <= 0) {
      if (due <= 0) t.elapsed = 0;
      return;
    }
  }
}

void Scheduler::clear() {
  if (updating_) {
    for (auto& t : timers_) t->dead = true;
    for (auto& u : updaters_) u->dead = true;
    return;
  }
  timers_.clear();
  updaters_.clear();
}

}  // namespace tk
