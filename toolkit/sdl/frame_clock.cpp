#include "toolkit/sdl/frame_clock.h"

namespace tk::sdl {

double FrameClock::beginFrame(Clock::time_point now) {
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(nominal_));
  double delta = nominal_;
  if (started_) {
    delta = std::chrono::duration<double>(now - last_).count();
    // Keep the cadence of due times when a sleep overshoots a little; start afresh when
    // the loop fell more than a frame behind.
    due_ += period;
    if (due_ < now) due_ = now + period;
  } else {
    due_ = now + period;
  }
  started_ = true;
  last_ = now;
  return delta;
}

}  // namespace tk::sdl
