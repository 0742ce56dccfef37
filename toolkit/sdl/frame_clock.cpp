#include "toolkit/sdl/frame_clock.h"

#include <algorithm>

namespace tk::sdl {

void FrameClock::restart(double now) {
  if (started_) {
    closeInterval(now);
    owed_ += std::max(0.0, now - last_ - heldTime_);
  }
  started_ = false;
  heldTime_ = 0;
}

double FrameClock::expected() const { return std::max({due_, last_ + sleep_, released_}); }

void FrameClock::closeInterval(double now) {
  if (started_ && held_) {
    heldTime_ += std::max(0.0, now - mark_);
  } else if (started_ && now - expected() > kStallSeconds) {
    // The process was not running from some time after the frame was expected until now:
    // hold from then on, as if the game had been in the background.
    heldTime_ += std::max(0.0, now - std::max(mark_, expected()));
  }
  mark_ = now;
}

void FrameClock::hold(double now, bool held) {
  closeInterval(now);
  // A held loop may sleep as long as it likes; a frame is expected again from its release.
  if (held_ && !held) released_ = now;
  held_ = held;
}

double FrameClock::beginFrame(double now, bool paused) {
  closeInterval(now);
  // After a (re)start one nominal frame stands for the time since.
  const double elapsed = started_ ? now - last_ : nominal_;
  const double running = started_ ? std::max(0.0, elapsed - heldTime_) : nominal_;
  double delta = elapsed;
  if (paused) {
    owed_ += started_ ? running : 0;
  } else {
    delta = running + owed_;
    owed_ = 0;
  }
  if (started_) {
    // Keep the cadence of due times when a sleep overshoots a little; start afresh when
    // the loop fell more than a frame behind.
    due_ += nominal_;
    if (due_ < now) due_ = now + nominal_;
  } else {
    due_ = now + nominal_;
  }
  started_ = true;
  heldTime_ = 0;
  sleep_ = 0;
  last_ = now;
  return delta;
}

}  // namespace tk::sdl
