#include "toolkit/core/scheduler.h"

#include <string>
#include <vector>

#include "toolkit_fixture.h"

namespace tk::test {
namespace {

class SchedulerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    node = scene->addChild(std::make_unique<Node>(director()));
  }
  // Steps the scheduler alone, `dt` at a time, `count` times.
  void run(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      director().scheduler().update(dt);
    }
  }
  Node* node = nullptr;
  int frame = 0;
  std::vector<std::string> events;
};

TEST_F(SchedulerTest, RepeatingTimerKeepsTheRemainderAndCatchesUp) {
  int ticks = 0;
  node->schedule(
      "tick", [&](float) { ++ticks; }, 1.0f);
  run(1, 0.7f);  // the first update only starts the clock
  EXPECT_EQ(ticks, 0);
  run(1, 0.7f);
  run(1, 0.7f);  // 1.4 s counted
  EXPECT_EQ(ticks, 1);
  run(1, 0.7f);  // 2.1 s: no drift from the remainder
  EXPECT_EQ(ticks, 2);
  run(1, 3.0f);  // 5.1 s: one run per interval spanned
  EXPECT_EQ(ticks, 5);
}

TEST_F(SchedulerTest, DelayComesBeforeTheFirstInterval) {
  int ticks = 0;
  node->schedule(
      "tick", [&](float) { ++ticks; }, 1.0f, 0.5f);
  run(1, 0.25f);
  run(5, 0.25f);  // 1.25 s
  EXPECT_EQ(ticks, 0);
  run(1, 0.25f);  // 1.5 s
  EXPECT_EQ(ticks, 1);
  run(4, 0.25f);
  EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, OneShotRunsOnceAndIsGone) {
  int runs = 0;
  node->scheduleOnce(
      "once", [&](float) { ++runs; }, 0.5f);
  EXPECT_TRUE(node->isScheduled("once"));
  run(1, 0.25f);
  run(10, 0.25f);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, OneShotRescheduledWhilePendingFiresOnceAtItsFirstDueTime) {
  std::vector<int> firedAt;
  auto cb = [&](float) { firedAt.push_back(frame); };
  node->scheduleOnce("PuzzleCompleted", cb, 0.4f);
  run(1, 0.1f);                                     // frame 1: clock starts
  run(2, 0.1f);                                     // 0.2 s
  node->scheduleOnce("PuzzleCompleted", cb, 0.4f);  // as a second placement would
  EXPECT_EQ(director().scheduler().timerCount(), 1u);
  run(10, 0.1f);
  EXPECT_EQ(firedAt, (std::vector<int>{5}));  // 0.4 s after the clock started
}

TEST_F(SchedulerTest, ReschedulingARepeatOnlyChangesItsInterval) {
  int ticks = 0;
  node->schedule(
      "tick", [&](float) { ++ticks; }, 1.0f);
  run(1, 0);
  run(1, 0.75f);
  node->schedule(
      "tick", [&](float) { ticks += 100; }, 0.5f);  // keeps the elapsed 0.75 s
  run(1, 0);
  EXPECT_EQ(ticks, 1);  // now due, and the first callback stays
  run(1, 0.5f);
  EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, TimerScheduledDuringAnUpdateCountsFromTheNextOne) {
  node->scheduleOnce(
      "first",
      [&](float) {
        events.push_back("first");
        node->scheduleOnce(
            "second", [&](float) { events.push_back("second@" + std::to_string(frame)); }, 0.5f);
      },
      0);
  run(1, 0.5f);  // frame 1: clock starts
  run(1, 0.5f);  // frame 2: "first" runs, "second" scheduled; this frame's time is not its
  run(1, 0.4f);  // frame 3
  EXPECT_EQ(events, (std::vector<std::string>{"first"}));
  run(1, 0.1f);  // frame 4: 0.5 s since frame 2
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second@4"}));
}

TEST_F(SchedulerTest, DueTogetherRunInTheOrderFirstScheduled) {
  Node* other = scene->addChild(std::make_unique<Node>(director()));
  other->scheduleOnce(
      "b", [&](float) { events.push_back("b"); }, 1.0f);
  node->scheduleOnce(
      "a", [&](float) { events.push_back("a"); }, 0.5f);
  node->schedule(
      "c", [&](float) { events.push_back("c"); }, 1.0f);
  other->scheduleOnce(
      "b", [&](float) { events.push_back("b2"); }, 0.1f);  // keeps its place
  run(1, 0);
  run(1, 2.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"b", "a", "c", "c"}));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndDestroyDuringTheUpdate) {
  Node* victim = scene->addChild(std::make_unique<Node>(director()));
  int victimRuns = 0, selfRuns = 0;
  node->schedule(
      "self",
      [&](float) {
        ++selfRuns;
        node->unschedule("self");
        node->schedule(
            "self", [&](float) { selfRuns += 10; }, 1.0f);  // fresh: from the next update
      },
      1.0f);
  node->scheduleOnce(
      "kill", [&](float) { victim->removeFromParent(); }, 1.0f);
  victim->schedule(
      "victim", [&](float) { ++victimRuns; }, 1.0f);
  victim->scheduleUpdate([&](float) { ++victimRuns; });
  run(1, 0);
  EXPECT_EQ(victimRuns, 1);  // the per-frame update ran before the timers
  run(1, 1.0f);
  EXPECT_EQ(selfRuns, 1);
  EXPECT_EQ(victimRuns, 2);  // its update ran; its timer, due later in the pass, did not
  run(1, 5.0f);
  EXPECT_EQ(victimRuns, 2);
  EXPECT_EQ(selfRuns, 1 + 50);
  EXPECT_EQ(director().scheduler().timerCount(), 1u);
}

TEST_F(SchedulerTest, PausedDirectorRunsNoTimers) {
  int ticks = 0;
  node->schedule(
      "tick", [&](float) { ++ticks; }, 1.0f);
  frames(1);
  director().pause();
  frames(300);
  EXPECT_EQ(ticks, 0);
  director().resume();
  frames(60);
  EXPECT_EQ(ticks, 1);
}

// The clock's last second: a repeating 1 s tick and a 1 s one-shot scheduled from its 59th
// tick must never have the one-shot first.
TEST_F(SchedulerTest, OneShotFromTheFiftyNinthTickNeverOvertakesTheSixtiethTick) {
  const std::vector<std::vector<float>> patterns = {
      {1.0f / 60}, {0.005f, 0.045f}, {0.045f, 0.005f}};
  for (const auto& pattern : patterns) {
    SetUp();
    int ticks = 0;
    int tick60Frame = -1, gameOverFrame = -1;
    std::vector<std::string> order;
    node->schedule(
        "Timer",
        [&](float) {
          ++ticks;
          if (ticks == 60) {
            tick60Frame = frame;
            order.push_back("tick60");
          }
          if (ticks == 59)
            node->scheduleOnce(
                "GameOver",
                [&](float) {
                  gameOverFrame = frame;
                  order.push_back("GameOver");
                  node->unschedule("Timer");
                },
                1.0f);
        },
        1.0f);
    frame = 0;
    for (std::size_t i = 0; gameOverFrame < 0 && i < 20000; ++i) {
      ++frame;
      director().mainLoop(pattern[i % pattern.size()]);
    }
    ASSERT_GE(gameOverFrame, 0);
    EXPECT_LE(tick60Frame, gameOverFrame) << "pattern of " << pattern.size();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "tick60");
    EXPECT_EQ(ticks, 60);
  }
}

}  // namespace
}  // namespace tk::test
