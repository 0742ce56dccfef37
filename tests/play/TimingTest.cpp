// The clock and everything that waits for it, run at 60 fps and under an irregular frame
// pattern (5 ms and 45 ms frames alternating); every time holds to within one frame.
#include <string>
#include <utility>
#include <vector>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "toolkit/core/application.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/log.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

namespace {

using Control = PlayDriver::Control;

constexpr double kSlack = 1e-3;

class TimingTest : public ::testing::TestWithParam<FramePattern> {
 protected:
  TimingTest() { f.setPattern(GetParam()); }

  // Expects `at` (seconds since the build) to fall within one frame after `due`.
  void expectDue(double at, double due) {
    EXPECT_GE(at - start, due - kSlack);
    EXPECT_LE(at - start, due + f.maxFrame() + kSlack);
  }
  bool timeUpShown() { return f.countImages("TIME-UP.png") > 0; }
  bool levelCompleteShown() { return f.countImages("level-complete.png") > 0; }
  std::string clock() { return d.clock(); }

  PlayFixture f;
  PlayDriver d = f.driver();
  double start = 0;
};

TEST_P(TimingTest, UntouchedClockCountsAMinuteThenTimeIsUp) {
  LevelScene1* l = f.startLevel(3);
  start = f.harness().now();
  std::vector<std::pair<double, std::string>> changes;
  std::string shown = clock();
  EXPECT_EQ(shown, "00:00");
  const double upAt = f.runUntil(
      [&] {
        if (clock() != shown) changes.emplace_back(f.harness().now(), shown = clock());
        return timeUpShown();
      },
      62);
  ASSERT_GT(upAt, 0);
  expectDue(upAt, 60);

  ASSERT_EQ(changes.size(), 60u);
  for (int k = 1; k <= 60; ++k) {
    SCOPED_TRACE(k);
    expectDue(changes[k - 1].first, k);
    EXPECT_EQ(changes[k - 1].second, tk::format("00:%02d", (60 - k) % 60));
  }
  EXPECT_EQ(clock(), "00:00");
  EXPECT_EQ(d.secondsLeft(), 60);
  EXPECT_FALSE(l->isScheduled("Timer"));
  EXPECT_TRUE(l->eventListenersPaused());

  // Nothing more ticks after the time-up.
  f.run(3);
  EXPECT_EQ(clock(), "00:00");
  EXPECT_EQ(f.countImages("TIME-UP.png"), 1);
  EXPECT_EQ(f.harness().logCount("showInterstitial"), 1u);  // one request, failing without a JVM
}

TEST_P(TimingTest, PauseHoldsTheClockAndDelaysTheTimeUpByItsLength) {
  f.startLevel(3);
  start = f.harness().now();
  f.run(20.3);
  const std::string frozen = clock();
  const tk::Vec2 pauseAt = f.centre(d.control(Control::Pause));

  const double pausedAt = f.harness().now();
  f.harness().touchBegin(0, pauseAt);
  f.harness().touchEnd(0, pauseAt);
  ASSERT_NE(d.popup().button, nullptr);
  EXPECT_TRUE(f.harness().director().isPaused());
  f.run(10);
  EXPECT_EQ(clock(), frozen);
  EXPECT_FLOAT_EQ(d.control(Control::Pause)->scaleX(),
                  d.screenScale().x);  // its press animation waits too

  const tk::Vec2 resumeAt = f.centre(d.popup().button);
  f.harness().touchBegin(0, resumeAt);
  const double resumedAt = f.harness().now();
  f.harness().touchEnd(0, resumeAt);
  EXPECT_FALSE(f.harness().director().isPaused());
  f.run(0.1);
  EXPECT_GT(d.control(Control::Pause)->scaleX(), d.screenScale().x);

  const double upAt = f.runUntil([&] { return timeUpShown(); }, 75);
  ASSERT_GT(upAt, 0);
  expectDue(upAt, 60 + (resumedAt - pausedAt));
}

TEST_P(TimingTest, TimeInTheBackgroundIsNotCounted) {
  f.startLevel(3);
  start = f.harness().now();
  f.run(30);
  const double away = f.harness().now();
  f.harness().enterBackground();
  const std::string frozen = clock();
  f.run(15);
  EXPECT_EQ(clock(), frozen);
  const double back = f.harness().now();
  f.harness().enterForeground();
  const double upAt = f.runUntil([&] { return timeUpShown(); }, 50);
  ASSERT_GT(upAt, 0);
  expectDue(upAt, 60 + (back - away));
}

// The ninth piece within 0.4 s of the eighth finds the eighth's test still pending: that
// one test sees all nine, and the popup comes 0.9 s after the eighth piece. Later, the
// ninth's own test does it, 0.9 s after the ninth.
TEST_P(TimingTest, NinthSoonAfterEighthCompletesOnceOnTheEighthsTest) {
  LevelScene1* l = f.startLevel(8);
  for (int piece = 1; piece <= 7; ++piece) d.solvePiece(piece);
  f.run(1);
  start = d.placeAt(8);
  const double ninth = d.placeAt(9) - start;
  ASSERT_LT(ninth, 0.4);
  const std::size_t mark = f.harness().audioCalls().size();
  const double popupAt = f.runUntil([&] { return levelCompleteShown(); }, 2);
  ASSERT_GT(popupAt, 0);
  expectDue(popupAt, 0.9);
  f.run(1.5);
  EXPECT_EQ(f.countImages("level-complete.png"), 1);
  EXPECT_EQ(LOAD_ADD, 1);
  EXPECT_EQ(f.audioSince(mark), std::vector{effect("level_complete.mp3")});
  EXPECT_FALSE(l->isScheduled("Timer"));
  EXPECT_TRUE(l->eventListenersPaused());
}

TEST_P(TimingTest, NinthAloneOpensThePopupPointNineLater) {
  f.startLevel(8);
  for (int piece = 1; piece <= 8; ++piece) d.solvePiece(piece);
  f.run(0.6);
  EXPECT_FALSE(levelCompleteShown());
  start = d.placeAt(9);
  const double popupAt = f.runUntil([&] { return levelCompleteShown(); }, 2);
  ASSERT_GT(popupAt, 0);
  expectDue(popupAt, 0.9);
  EXPECT_EQ(LOAD_ADD, 1);
}

// Both popups open; the one opened later lies on top.
// A parent's launch option: the clock is not shown and nothing ends a level. Left alone for
// three minutes, two levels still play and complete, and their completions count toward the
// completion advertisement as with the clock.
TEST_P(TimingTest, WithoutTheClockALevelLeftAloneStillPlaysAndCompletes) {
  tk::Application::instance()->applyLaunchOption("--no-clock");
  LevelScene1* l = f.startLevel(3);
  EXPECT_EQ(d.clockLabel(), nullptr);
  EXPECT_EQ(f.countImages("time.png"), 0);
  EXPECT_FALSE(l->isScheduled("Timer"));
  f.run(180);
  EXPECT_FALSE(timeUpShown());
  EXPECT_EQ(f.harness().logCount("showInterstitial"), 0u);
  EXPECT_FALSE(l->eventListenersPaused());

  d.solveAll();
  f.run(1.5);
  ASSERT_TRUE(levelCompleteShown());
  EXPECT_EQ(LOAD_ADD, 1);
  EXPECT_EQ(f.harness().logCount("showChartboostInterstitial"), 0u);

  d.tapPopupButton();
  f.finishSceneChange();
  ASSERT_NE(f.play(), nullptr);
  EXPECT_EQ(d.guide()->fileName(), "L4_bg.png");
  f.run(180);
  d.solveAll();
  f.run(1.5);
  EXPECT_TRUE(levelCompleteShown());
  EXPECT_FALSE(timeUpShown());
  EXPECT_EQ(LOAD_ADD, 0);
  EXPECT_EQ(f.harness().logCount("showChartboostInterstitial"), 1u);
}

struct LastSecondCase {
  double ninthAt;          // seconds after the build
  const char* clockAfter;  // what the frozen clock reads at the end
  const char* topTitle;    // the popup opened last, drawn on top
};

class LastSecondTest : public TimingTest {
 protected:
  void check(const LastSecondCase& c) {
    LevelScene1* l = f.startLevel(11);
    start = f.harness().now();
    for (int piece = 1; piece <= 8; ++piece) d.solvePiece(piece);
    f.run(c.ninthAt - (f.harness().now() - start) - 0.05);
    d.placeAt(9);
    f.run(2.5);
    EXPECT_EQ(f.countImages("TIME-UP.png"), 1);
    EXPECT_EQ(f.countImages("level-complete.png"), 1);
    EXPECT_EQ(d.popup().title->fileName(), c.topTitle);
    EXPECT_EQ(clock(), c.clockAfter);
    EXPECT_EQ(LOAD_ADD, 1);
    EXPECT_EQ(f.harness().logCount("showInterstitial"), 1u);  // the time-up's own request
    EXPECT_EQ(f.harness().logCount("showChartboostInterstitial"), 0u);
    EXPECT_TRUE(l->eventListenersPaused());
    const tk::Node* lastTitle = nullptr;
    for (const auto& child : l->children())
      if (child->localZOrder() == 191) lastTitle = child.get();
    EXPECT_EQ(lastTitle, d.popup().title);
  }
};

TEST_P(LastSecondTest, CompletionDueAfterTheTimeUpOpensOnTopOfIt) {
  check({59.5, "00:00", "level-complete.png"});
}

TEST_P(LastSecondTest, CompletionInsideTheLastSecondStillGetsTheTimeUpOnTop) {
  check({58.6, "00:01", "TIME-UP.png"});
}

const auto kPatterns = ::testing::Values(steadyFrames(), irregularFrames());
const auto kPatternName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Frames, TimingTest, kPatterns, kPatternName);
INSTANTIATE_TEST_SUITE_P(Frames, LastSecondTest, kPatterns, kPatternName);

}  // namespace
