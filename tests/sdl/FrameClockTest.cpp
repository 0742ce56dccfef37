// The frame loop's clock: real deltas, one nominal frame after a (re)start, a steady cadence,
// and time held (paused game loop, stopped frame loop) kept out of a running frame's delta.
#include <gtest/gtest.h>

#include "toolkit/sdl/frame_clock.h"

using tk::sdl::FrameClock;

TEST(FrameClock, HandsRealDeltasAndKeepsStartAndBackgroundOut) {
  FrameClock clock(1.0 / 60);
  const double t0 = 100;  // start-up took a long time
  EXPECT_DOUBLE_EQ(clock.beginFrame(t0, false), 1.0 / 60);
  EXPECT_NEAR(clock.beginFrame(t0 + 0.020, false), 0.020, 1e-9);
  EXPECT_NEAR(clock.beginFrame(t0 + 0.070, false), 0.050, 1e-9);
  clock.hold(t0 + 0.070, true);  // the frame stopped the frame loop
  clock.restart(t0 + 300);       // back from the background, minutes later
  clock.hold(t0 + 300, false);
  EXPECT_DOUBLE_EQ(clock.beginFrame(t0 + 300, false), 1.0 / 60);
  EXPECT_NEAR(clock.beginFrame(t0 + 300.016, false), 0.016, 1e-9);
}

TEST(FrameClock, DueTimesKeepTheCadenceAndResetWhenBehind) {
  FrameClock clock(0.010);
  const double t0 = 1;
  clock.beginFrame(t0, false);
  EXPECT_NEAR(clock.nextFrameDue(), t0 + 0.010, 1e-12);
  clock.beginFrame(t0 + 0.011, false);  // a sleep that overshot by 1 ms
  EXPECT_NEAR(clock.nextFrameDue(), t0 + 0.020, 1e-12);
  clock.beginFrame(t0 + 0.055, false);  // a long frame: start afresh from now
  EXPECT_NEAR(clock.nextFrameDue(), t0 + 0.065, 1e-12);
}

// A frame paused the game at 10.1 s; the loop slept and was woken at 20 s by the tap that
// resumed it. Only what follows the resume counts, however the wake was split up.
TEST(FrameClock, HeldTimeNeverReachesARunningFrame) {
  struct Case {
    const char* name;
    double wake;      // first event after the pause (a wake that does not resume)
    double resume;    // the event that resumes the game
    double frameAt;   // the first running frame
    double expected;  // its delta
  };
  const Case cases[] = {
      {"resume is the first input", 20, 20, 20.0, 0.0},
      {"resume is the first input, frame a little later", 20, 20, 20.016, 0.016},
      {"a wake then the resume", 15, 20, 20.016, 0.016},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameClock clock(1.0 / 60);
    clock.beginFrame(10, false);
    EXPECT_NEAR(clock.beginFrame(10.1, false), 0.1, 1e-9);
    clock.hold(10.1, true);  // the frame opened the pause popup
    clock.hold(c.wake, true);
    if (c.wake < c.resume) {
      EXPECT_NEAR(clock.beginFrame(c.wake, true), c.wake - 10.1, 1e-9) << "a paused frame";
    }
    clock.hold(c.resume, false);
    EXPECT_NEAR(clock.beginFrame(c.frameAt, false), c.expected, 1e-9);
    EXPECT_NEAR(clock.beginFrame(c.frameAt + 0.02, false), 0.02, 1e-9)
        << "later frames count as before";
  }
}

// A process that did not run (stopped, its machine suspended, the machine stalled) comes back
// to a frame long after it was due: the stretch is a pause the player never took. Only the
// time up to when the frame was due counts, however the loop was sleeping; a frame that is
// late by less than the limit counts whole, and so do the frames after a stall.
TEST(FrameClock, AStretchWithNoFrameIsHeldTime) {
  constexpr double kFrame = 1.0 / 60;
  struct Case {
    const char* name;
    double sleep;     // the loop slept until the next change, this long (0: one frame's pacing)
    double wake;      // the first input after the last frame, or 0 for none
    bool paused;      // the game loop was paused before, and resumed by that input
    double frameAt;   // the next frame, after the last at 10
    double expected;  // its delta
  };
  const Case cases[] = {
      {"stopped during a frame's pacing", 0, 0, false, 40, kFrame},
      {"stopped while sleeping until the next timer", 0.5, 0, false, 40.5, 0.5},
      {"input handled on the way back", 0.5, 40.4, false, 40.5, 0.5},
      {"late, but less than the limit", 0.5, 0, false, 11.4, 1.4},
      {"late by the limit", 0, 0, false, 10 + kFrame + FrameClock::kStallSeconds,
       kFrame + FrameClock::kStallSeconds},
      {"stopped while paused, resumed on the way back", 0, 40, true, 40.01, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameClock clock(kFrame);
    clock.beginFrame(9, false);
    clock.beginFrame(10, false);
    clock.hold(10, c.paused);
    if (c.sleep > 0) clock.sleepsFor(c.sleep);
    if (c.wake > 0) clock.hold(c.wake, false);
    EXPECT_NEAR(clock.beginFrame(c.frameAt, false), c.expected, 1e-9);
    EXPECT_NEAR(clock.beginFrame(c.frameAt + 0.02, false), 0.02, 1e-9) << "the next frame counts";
  }
}
