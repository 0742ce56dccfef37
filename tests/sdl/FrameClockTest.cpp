// The runner's clock: real deltas, one nominal frame after a (re)start, and a steady cadence.
#include <gtest/gtest.h>

#include "toolkit/sdl/frame_clock.h"

using tk::sdl::FrameClock;
using namespace std::chrono_literals;

TEST(FrameClock, HandsRealDeltasAndKeepsStartAndBackgroundOut) {
  FrameClock clock(1.0 / 60);
  const auto t0 = FrameClock::Clock::time_point{} + 100s;  // start-up took a long time
  EXPECT_DOUBLE_EQ(clock.beginFrame(t0), 1.0 / 60);
  EXPECT_NEAR(clock.beginFrame(t0 + 20ms), 0.020, 1e-9);
  EXPECT_NEAR(clock.beginFrame(t0 + 70ms), 0.050, 1e-9);
  clock.restart();  // back from the background, minutes later
  EXPECT_DOUBLE_EQ(clock.beginFrame(t0 + 300s), 1.0 / 60);
  EXPECT_NEAR(clock.beginFrame(t0 + 300s + 16ms), 0.016, 1e-9);
}

TEST(FrameClock, DueTimesKeepTheCadenceAndResetWhenBehind) {
  FrameClock clock(0.010);
  const auto t0 = FrameClock::Clock::time_point{} + 1s;
  clock.beginFrame(t0);
  EXPECT_EQ(clock.nextFrameDue(), t0 + 10ms);
  clock.beginFrame(t0 + 11ms);  // a sleep that overshot by 1 ms
  EXPECT_EQ(clock.nextFrameDue(), t0 + 20ms);
  clock.beginFrame(t0 + 55ms);  // a long frame: start afresh from now
  EXPECT_EQ(clock.nextFrameDue(), t0 + 65ms);
}
