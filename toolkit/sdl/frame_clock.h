// How the frame loop counts time, on the host's clock (seconds). It paces frames (the next
// one is due a nominal frame after the last) and measures the delta handed to the director:
// start-up and background time never reach the game (after a restart the first delta is one
// nominal frame), and neither does time during which the game loop was paused, however the
// loop was woken afterwards, nor a stretch in which the process did not run at all.
#pragma once

namespace tk::sdl {

class FrameClock {
 public:
  // A frame later than this after it was due (or after the loop's sleep until the next change
  // was to end) means the process did not run: it was stopped, suspended with its machine, or
  // the machine stalled. That stretch is a pause the player never took: it is held time.
  static constexpr double kStallSeconds = 1.0;

  explicit FrameClock(double nominalSeconds) : nominal_(nominalSeconds) {}

  // The next frame is measured from scratch (start-up, return from the background at `now`):
  // one nominal frame, plus the running time the game has not been handed yet.
  void restart(double now);

  // From `now` on the game loop is held (paused or stopped) or not. The loop tells the
  // clock after every change it may have made: an event handled, a frame stepped.
  void hold(double now, bool held);

  // Nothing in the game changes for `seconds` after the last frame began: the loop sleeps
  // until then unless input comes, and the next frame is not late before then.
  void sleepsFor(double seconds) { sleep_ = seconds; }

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
  // When the next frame should come at the latest, give or take a stall.
  double expected() const;

  double nominal_;
  bool started_ = false;
  bool held_ = false;
  double mark_ = 0;      // start of the interval whose held state is held_
  double heldTime_ = 0;  // time held since the last frame began
  double owed_ = 0;      // running time that only paused frames have seen
  double last_ = 0;
  double due_ = 0;
  double sleep_ = 0;     // sleepsFor since the last frame began
  double released_ = 0;  // when the loop was last released from a hold
};

}  // namespace tk::sdl
