/*
 * ActionManager::update starts each action on its node the first time it reaches the entry, then
 * steps it and drops it once isDone holds. A finite action's step turns elapsed time into progress
 * from 0 to 1 and passes it to update, which writes the node's scale or position or drives inner
 * actions. Wrappers call startWithTarget and update on their inner actions directly, not step, so
 * those actions' own clocks stay at zero. startWithTarget has to precede update, because it
 * captures the values to interpolate from.
 */
#include "toolkit/core/actions.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/node.h"

namespace tk {
namespace {

// Accumulated frame times land a hair short of an exact duration; within this they count
// as arrived, so a 0.2 s action at 60 fps ends on its 12th step and not the 13th.
constexpr float kArrivalTolerance = 1e-5f;

float progress(float elapsed, float duration) {
  // A duration of zero or less counts as complete, which also keeps the division below from
  // dividing by zero.
  if (duration <= 0 || elapsed >= duration - kArrivalTolerance) return 1;
  return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

}  // namespace

// --- FiniteTimeAction ---

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  firstTick_ = true;
}

void FiniteTimeAction::step(float dt) {
  // The first step ignores dt, so the action shows its start however long the frame before it
  // took.
  if (firstTick_) {
    firstTick_ = false;
    elapsed_ = 0;
  } else {
    elapsed_ += dt;
  }
  update(progress(elapsed_, duration_));
}

// Without the firstTick_ test, a zero-length action would count as done before its effect was ever
// applied.
bool FiniteTimeAction::isDone() const { return !firstTick_ && progress(elapsed_, duration_) >= 1; }

// --- ScaleTo ---

std::unique_ptr<ScaleTo> ScaleTo::create(float duration, float scale) {
  return std::make_unique<ScaleTo>(duration, scale, scale);
}

std::unique_ptr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
  return std::make_unique<ScaleTo>(duration, scaleX, scaleY);
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY)
    : FiniteTimeAction(duration), endX_(scaleX), endY_(scaleY) {}

void ScaleTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  startX_ = target->scaleX();
  startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  if (t >= 1)
    target_->setScale(endX_, endY_);
  else
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

std::unique_ptr<FiniteTimeAction> ScaleTo::clone() const {
  // The start values are not copied; the clone takes its own when it is started.
  return std::make_unique<ScaleTo>(duration_, endX_, endY_);
}

// --- MoveTo ---

std::unique_ptr<MoveTo> MoveTo::create(float duration, Vec2 position) {
  return std::make_unique<MoveTo>(duration, position);
}

MoveTo::MoveTo(float duration, Vec2 position) : FiniteTimeAction(duration), end_(position) {}

void MoveTo::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  start_ = target->position();
}

void MoveTo::update(float t) {
  if (!target_) return;
  // Eased progress may pass 1 on the way; only the exact end is pinned.
  if (t == 1)
    target_->setPosition(end_);
  else
    target_->setPosition(start_.x + (end_.x - start_.x) * t, start_.y + (end_.y - start_.y) * t);
}

std::unique_ptr<FiniteTimeAction> MoveTo::clone() const {
  return std::make_unique<MoveTo>(duration_, end_);
}

// --- EaseBounceOut ---

std::unique_ptr<EaseBounceOut> EaseBounceOut::create(std::unique_ptr<FiniteTimeAction> inner) {
  return std::make_unique<EaseBounceOut>(std::move(inner));
}

// The base is initialised before inner_, so the duration is read while `inner` still holds the
// action.
EaseBounceOut::EaseBounceOut(std::unique_ptr<FiniteTimeAction> inner)
    : FiniteTimeAction(inner ? inner->duration() : 0), inner_(std::move(inner)) {}

void EaseBounceOut::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void EaseBounceOut::update(float t) {
  // The end is passed as exactly 1 because MoveTo pins its end position only on t == 1, which a
  // rounded curve value could miss.
  if (inner_) inner_->update(t >= 1 ? 1 : bounceOut(t));
}

std::unique_ptr<FiniteTimeAction> EaseBounceOut::clone() const {
  return std::make_unique<EaseBounceOut>(inner_ ? inner_->clone() : nullptr);
}

float EaseBounceOut::bounceOut(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// --- Sequence ---

std::unique_ptr<Sequence> Sequence::create(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
  return std::make_unique<Sequence>(std::move(actions));
}

static float totalDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& actions) {
  float sum = 0;
  for (const auto& a : actions)
    if (a) sum += std::max(0.0f, a->duration());
  return sum;
}

Sequence::Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions)
    : FiniteTimeAction(totalDuration(actions)) {
  // Nulls are dropped so that actions_ and ends_ share their indices. Durations 0.2, 0 and 0.3
  // give ends 0.2, 0.2 and 0.5.
  for (auto& a : actions)
    if (a) actions_.push_back(std::move(a));
  float end = 0;
  for (const auto& a : actions_) {
    end += std::max(0.0f, a->duration());
    ends_.push_back(end);
  }
}

void Sequence::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  // -1 means nothing has started yet; update starts the first action, also after a restart by
  // RepeatForever.
  current_ = -1;
}

void Sequence::update(float t) {
  if (actions_.empty()) return;
  const float now = t >= 1 ? duration_ : t * duration_;
  const int last = static_cast<int>(actions_.size()) - 1;
  if (current_ < 0) {
    current_ = 0;
    actions_[0]->startWithTarget(target_);
  }
  // One call may finish several actions. With ends 0.2, 0.2 and 0.5 and now = 0.25, the first two
  // get their full effect and the third starts and receives 0.05 / 0.3. current_ never moves back,
  // even when an easing makes t fall.
  for (;;) {
    FiniteTimeAction& a = *actions_[current_];
    const float start = current_ == 0 ? 0 : ends_[current_ - 1];
    const bool finished = t >= 1 || now >= ends_[current_] - kArrivalTolerance;
    a.update(finished ? 1 : progress(now - start, a.duration()));
    // Each action starts from what the one before it left behind.
    if (!finished || current_ == last) break;
    ++current_;
    actions_[current_]->startWithTarget(target_);
  }
}

std::unique_ptr<FiniteTimeAction> Sequence::clone() const {
  std::vector<std::unique_ptr<FiniteTimeAction>> copies;
  for (const auto& a : actions_) copies.push_back(a->clone());
  return std::make_unique<Sequence>(std::move(copies));
}

// --- RepeatForever ---

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<FiniteTimeAction> inner) {
  return std::make_unique<RepeatForever>(std::move(inner));
}

RepeatForever::RepeatForever(std::unique_ptr<FiniteTimeAction> inner) : inner_(std::move(inner)) {}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  time_ = 0;
  firstTick_ = true;
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (!inner_) return;
  if (firstTick_) {
    firstTick_ = false;
    time_ = 0;
  } else {
    time_ += dt;
  }
  const float d = inner_->duration();
  if (d <= 0) {
    // A zero-length round repeats once per step, never in a tight loop.
    inner_->update(1);
    // Restarting makes the inner action take the node's present values as its new start.
    inner_->startWithTarget(target_);
    return;
  }
  // A huge step wraps at most a few rounds; whole rounds beyond that change nothing seen.
  if (time_ > 4 * d) time_ = d + std::fmod(time_, d);
  // With d = 0.5 and time_ = 1.2, two rounds complete and 0.2 remains, so the inner action ends at
  // progress 0.4. The max stops a round accepted slightly early from leaving a negative time.
  while (time_ >= d - kArrivalTolerance) {
    inner_->update(1);
    time_ = std::max(0.0f, time_ - d);
    inner_->startWithTarget(target_);
  }
  inner_->update(time_ / d);
}

// --- ActionManager ---

void ActionManager::add(Node* target, std::unique_ptr<Action> action) {
  if (!target || !action) return;
  // The node is held by bare pointer, so removeAllFor must run before a node with live actions is
  // destroyed.
  entries_.push_back(Entry{target, std::move(action)});
}

void ActionManager::removeAllFor(const Node* target) {
  for (auto& e : entries_)
    if (e.target == target) e.dead = true;
  // During a pass entries are only marked: erasing would shift the indices update is using and
  // could destroy the action whose step is running.
  if (!updating_) std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

std::size_t ActionManager::countFor(const Node* target) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [target](const Entry& e) { return !e.dead && e.target == target; }));
}

// Entries marked dead during a pass are still in the list, so they are left out of the count.
std::size_t ActionManager::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::update(float dt) {
  updating_ = true;
  // Actions added during this pass start on the next one.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (entries_[i].dead) continue;
    // Entries are indexed afresh each time because a step may add actions and reallocate the
    // vector; the action itself stays put on the heap.
    Action* action = entries_[i].action.get();
    if (!entries_[i].started) {
      entries_[i].started = true;
      action->startWithTarget(entries_[i].target);
    }
    action->step(dt);
    if (!entries_[i].dead && action->isDone()) entries_[i].dead = true;
  }
  updating_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

void ActionManager::clear() {
  if (updating_) {
    // Marking alone is enough here, as the running pass erases dead entries when it ends.
    for (auto& e : entries_) e.dead = true;
    return;
  }
  entries_.clear();
}

}  // namespace tk
