// How the frame loop counts time, on the host's clock (seconds). It paces frames (the next
// one is due a nominal frame after the last) and measures the delta handed to the director:
// start-up and background time never reach the game (after a restart the first delta is one
// nominal frame), and neither does time during which the game loop was paused, however the
// loop was woken afterwards.
#pragma once

namespace tk::sdl {

class FrameClock {
 public:
  explicit FrameClock(double nominalSeconds) : nominal_(nominalSeconds) {}

  // The next frame is measured from scratch (start-up, return from the background at `now`):
  // one nominal frame, plus the running time the game has not been handed yet.
  void restart(double now);

  // From `now` on the game loop is held (paused or stopped) or not. The loop tells the
  // clock after every change it may have made: an event handled, a frame stepped.
  void hold(double now, bool held);

  // A frame begins at `now`: returns its delta and sets when the next one is due. A frame
  // whose game loop runs (`paused` false) gets the time since the last frame less the time
  // held, plus the running time that paused frames could not pass on (the moments between
  // a frame and the input that paused the game). A paused frame gets the whole time since
  // the last frame: its timers and actions take none of it, a fade takes it all.
  double beginFrame(double now, bool paused);

  double nextFrameDue() const { return due_; }
  double nominal() const { return nominal_; }

 private:
  void closeInterval(double now);

  double nominal_;
  bool started_ = false;
  bool held_ = false;
  double mark_ = 0;      // start of the interval whose held state is held_
  double heldTime_ = 0;  // time held since the last frame began
  double owed_ = 0;      // running time that only paused frames have seen
  double last_ = 0;
  double due_ = 0;
};

}  // namespace tk::sdl
