// Paces the desktop frame loop and measures the delta handed to the director. The loop
// sleeps until the next frame is due (vsync does not block everywhere), and start-up or
// background time never reaches the game: after a restart the first delta is one nominal frame.
#pragma once

#include <chrono>

namespace tk::sdl {

class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameClock(double nominalSeconds) : nominal_(nominalSeconds) {}

  // The next frame is measured from scratch (start-up, return from the background).
  void restart() { started_ = false; }

  // A frame begins at `now`: returns its delta in seconds and sets when the next one is due.
  double beginFrame(Clock::time_point now);

  Clock::time_point nextFrameDue() const { return due_; }
  double nominal() const { return nominal_; }

 private:
  double nominal_;
  bool started_ = false;
  Clock::time_point last_{};
  Clock::time_point due_{};
};

}  // namespace tk::sdl
