// A pause as a child makes it, through the frame loop a device runs: the loop sleeps while
// the game is paused, and whatever wakes it, the paused time never reaches the clock. The
// time-up then comes exactly the pause's length later, the clock counts down one second at a
// time, and it reads 00:00 when the time-up popup opens.
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/node.h"
#include "toolkit/core/sprite.h"

namespace {

using Control = PlayDriver::Control;
using tk::testing::Harness;

// Drawn with every frame: notes each change of the clock and the frame the time-up opens in.
class ClockWatch : public tk::Node {
 public:
  ClockWatch(PlayFixture& f, const tk::Label& clock)
      : Node(f.harness().director()), f_(f), clock_(clock) {}
  void draw(tk::Renderer&, const tk::Affine&, std::uint8_t) override {
    const std::string shown = clock_.string();
    if (readings.empty() || readings.back() != shown) readings.push_back(shown);
    if (timeUpAt < 0 && f_.countImages("TIME-UP.png") > 0) {
      timeUpAt = f_.harness().now();
      clockAtTimeUp = shown;
    }
  }
  std::vector<std::string> readings;
  double timeUpAt = -1;
  std::string clockAtTimeUp;

 private:
  PlayFixture& f_;
  const tk::Label& clock_;
};

int secondsShown(const std::string& clock) {
  int m = 0, s = 0;
  return std::sscanf(clock.c_str(), "%d:%d", &m, &s) == 2 ? m * 60 + s : -1;
}

// How the paused loop is woken before the resume button is let go. Each way ends with the
// finger lifted from the resume button; `takes` is the part of the pause it spends.
struct Wake {
  const char* name;
  double takes;
  std::function<void(Harness&, tk::Vec2 resume)> resume;
};

void quickTap(Harness& h, tk::Vec2 at) {
  h.queueTouch(tk::TouchPhase::Began, 1, at);
  h.queueTouch(tk::TouchPhase::Ended, 1, at);
}

const Wake kWakes[] = {
    {"QuickTap", 0, [](Harness& h, tk::Vec2 at) { quickTap(h, at); }},
    {"MotionThenTap", 0.5,
     [](Harness& h, tk::Vec2 at) {
       h.queueMouseMotion(at);
       h.play(0.5);
       quickTap(h, at);
     }},
    {"PressHeld", 0.8,
     [](Harness& h, tk::Vec2 at) {
       h.queueTouch(tk::TouchPhase::Began, 1, at);
       h.play(0.8);
       h.queueTouch(tk::TouchPhase::Ended, 1, at);
     }},
    {"BackKey", 0.4,
     [](Harness& h, tk::Vec2 at) {
       h.queueKey(tk::KEY_BACK, true);
       h.queueKey(tk::KEY_BACK, false);
       h.play(0.4);
       quickTap(h, at);
     }},
    {"BackgroundAndForeground", 3.2,
     [](Harness& h, tk::Vec2 at) {
       h.queueWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
       h.play(3);
       h.queueWindowEvent(SDL_WINDOWEVENT_RESTORED);
       h.play(0.2);
       quickTap(h, at);
     }},
};

struct PauseCase {
  const Wake* wake;
  double pause;  // seconds from the pause tap to the resume tap's end
};

// When the time-up opens in a level nobody pauses, through the same loop (its frames land
// on the timers as they land in the paused run).
double unpausedTimeUp() {
  PlayFixture f;
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(3);
  auto watch = std::make_unique<ClockWatch>(f, *d.clockLabel());
  ClockWatch& w = *watch;
  l->addChild(std::move(watch));
  f.harness().play(62);
  return w.timeUpAt;
}

class PauseLoopTest : public ::testing::TestWithParam<PauseCase> {
 protected:
  static void SetUpTestSuite() { reference = unpausedTimeUp(); }
  static inline double reference = 0;
  ClockWatch& watch(LevelScene1* l) {
    auto watch = std::make_unique<ClockWatch>(f, *d.clockLabel());
    ClockWatch& w = *watch;
    l->addChild(std::move(watch));
    return w;
  }
  PlayFixture f;
  PlayDriver d = f.driver();
};

TEST_P(PauseLoopTest, PausedTimeNeverCounts) {
  ASSERT_GT(reference, 59);
  const PauseCase& c = GetParam();
  LevelScene1* l = f.startLevel(3);
  ClockWatch& w = watch(l);
  Harness& h = f.harness();
  const double start = h.now();

  h.play(20.3);
  const std::string frozen = d.clock();
  const double pausedAt = h.now();
  quickTap(h, f.centre(d.control(Control::Pause)));
  h.play(c.pause - c.wake->takes);
  ASSERT_TRUE(f.harness().director().isPaused());
  ASSERT_NE(d.popup().button, nullptr);
  EXPECT_EQ(d.clock(), frozen);
  c.wake->resume(h, f.centre(d.popup().button));
  EXPECT_NEAR(h.now() - pausedAt, c.pause, 1e-9);
  h.play(0.1);
  ASSERT_FALSE(f.harness().director().isPaused());

  h.play(60 + c.pause - (h.now() - start) + 1);
  ASSERT_GT(w.timeUpAt, 0) << "no time-up";
  EXPECT_NEAR(w.timeUpAt - start, reference + c.pause, 1.0 / 60 + 1e-3);
  EXPECT_EQ(w.clockAtTimeUp, "00:00");
  ASSERT_FALSE(w.readings.empty());
  for (std::size_t k = 1; k < w.readings.size(); ++k) {
    // One second down; the build's 00:00 turns to 00:59 with the first tick.
    EXPECT_EQ((secondsShown(w.readings[k - 1]) - secondsShown(w.readings[k]) + 60) % 60, 1)
        << "the clock went from " << w.readings[k - 1] << " to " << w.readings[k]
        << " in one frame";
  }
}

std::vector<PauseCase> cases() {
  std::vector<PauseCase> all;
  for (const Wake& wake : kWakes) {
    all.push_back({&wake, 10});
    all.push_back({&wake, 50});  // longer than the 40 s left on the clock
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Wakes, PauseLoopTest, ::testing::ValuesIn(cases()), [](const auto& info) {
  return std::string(info.param.wake->name) + "_" + std::to_string(int(info.param.pause)) + "s";
});

}  // namespace
