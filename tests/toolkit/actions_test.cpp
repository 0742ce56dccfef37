/*
 * Checks how actions change a node over time: when they start, how they end, how they combine, and
 * what happens when their node goes away. Tests hand an action to a node with runAction, then
 * drive the game loop with frames(count, seconds), so time is exact and nothing waits on a clock.
 * The first frame after runAction only records the start values at progress 0, which is why many
 * tests spend one frame before measuring. Results are read back from the node and from the counts
 * of running actions.
 */
#include "toolkit/core/actions.h"

#include "toolkit_fixture.h"

namespace tk::test {
namespace {

class ActionsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    node = scene->addChild(std::make_unique<Node>(director()));
  }
  // Owned by scene, so this pointer dangles once a test removes the node.
  Node* node = nullptr;
};

// The start value is read on the first step, not in runAction, so the move goes from 50 to 100. A
// quarter of the way that is 50 + 50 * 0.25 = 62.5.
TEST_F(ActionsTest, StartsOnTheNextStepFromTheValuesOfThatMoment) {
  node->runAction(MoveTo::create(1, {100, 0}));
  node->setPosition(50, 0);  // after runAction, before the first step
  frames(1, 0.25f);
  EXPECT_EQ(node->position(), (Vec2{50, 0})) << "the first step is progress 0";
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(node->position().x, 62.5f);
  frames(3, 0.25f);
  EXPECT_EQ(node->position(), (Vec2{100, 0}));
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroDurationTakesFullEffectOnTheFirstStep) {
  node->runAction(ScaleTo::create(0, 2, 3));
  EXPECT_EQ(node->scaleX(), 1);
  frames(1);
  EXPECT_EQ(node->scaleX(), 2);
  EXPECT_EQ(node->scaleY(), 3);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// After the start frame, 11 frames make 0.183 s and the 12th makes 0.2 s. The end value is
// compared exactly, so the last step must not leave a rounding error.
TEST_F(ActionsTest, EndsExactlyOnTimeAtSixtyFramesASecond) {
  node->runAction(ScaleTo::create(0.2f, 1.1f));
  frames(1);  // start
  frames(11);
  EXPECT_LT(node->scaleX(), 1.1f);
  frames(1);  // 12 frames of 1/60 = 0.2 s
  EXPECT_EQ(node->scaleX(), 1.1f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SeveralActionsOnOneNodeRunSideBySide) {
  node->runAction(MoveTo::create(1, {10, 10}));
  node->runAction(ScaleTo::create(0.5f, 3));
  EXPECT_EQ(node->numberOfRunningActions(), 2u);
  frames(1, 0.5f);
  frames(1, 0.5f);
  EXPECT_EQ(node->scaleX(), 3);
  EXPECT_FLOAT_EQ(node->position().x, 5);
  frames(1, 0.5f);
  EXPECT_EQ(node->position(), (Vec2{10, 10}));
}

TEST_F(ActionsTest, SequenceRunsEachActionFromWhereThePreviousEnded) {
  node->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)));
  frames(1, 0.1f);
  frames(1, 0.1f);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.05f);
  frames(1, 0.1f);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.1f);
  frames(1, 0.1f);
  EXPECT_FLOAT_EQ(node->scaleX(), 1.05f);
  frames(1, 0.1f);
  EXPECT_EQ(node->scaleX(), 1.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceCrossesSeveralPartsInOneLongStep) {
  // The 0.6 s step uses 0.1 s on the first move, none on the scale, and leaves 0.5 s for the last
  // move: halfway from 10 to 20 is 15.
  node->runAction(Sequence::create(MoveTo::create(0.1f, {10, 0}), ScaleTo::create(0, 2),
                                   MoveTo::create(1, {20, 0})));
  frames(1);
  frames(1, 0.6f);
  EXPECT_EQ(node->scaleX(), 2);
  EXPECT_FLOAT_EQ(node->position().x, 15);
}

TEST_F(ActionsTest, RepeatForeverKeepsTheOvershootWhenItWraps) {
  node->setScale(1);
  node->runAction(
      RepeatForever::create(Sequence::create(ScaleTo::create(1, 0.9f), ScaleTo::create(1, 1.0f))));
  frames(1, 0.5f);  // start
  frames(1, 1.5f);  // 1.5 s in: halfway back up
  EXPECT_FLOAT_EQ(node->scaleX(), 0.95f);
  frames(1, 0.75f);  // 2.25 s: 0.25 s into the second round
  EXPECT_NEAR(node->scaleX(), 0.975f, 1e-5);
  // The values leave the range if the surplus time is fed to one part without wrapping by whole 2
  // s rounds.
  frames(1, 10.0f);  // a huge step: still a sane value in range
  EXPECT_GE(node->scaleX(), 0.9f);
  EXPECT_LE(node->scaleX(), 1.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, BounceOutFollowsTheStandardCurve) {
  // The samples touch each of the curve's four arcs; 1 / 2.75 is where the first arc lands on the
  // end value.
  struct Case {
    float t, value;
  } cases[] = {{0, 0},        {0.2f, 0.3025f},    {1 / 2.75f, 1}, {0.5f, 0.765625f},
               {0.8f, 0.94f}, {0.95f, 0.984531f}, {1, 1}};
  for (const auto& c : cases)
    EXPECT_NEAR(EaseBounceOut::bounceOut(c.t), c.value, 1e-4) << "t " << c.t;
}

TEST_F(ActionsTest, EasedMoveDropsInAndBouncesOnTheEndValue) {
  node->setPosition(0, 1100);
  node->runAction(EaseBounceOut::create(MoveTo::create(2, {0, 725})));
  frames(1);
  // Down to the end value by 0.73 s, up again to a quarter of the drop, never below the end.
  float lowest = 1100, firstBounce = 0;
  // The first touchdown is at 2 / 2.75 = 0.727 s, between frames 43 and 44, and the second at 1.45
  // s, just after frame 87. Frames 45 to 86 therefore hold the whole first bounce, whose peak is
  // 725 + 93.75.
  for (int i = 1; i <= 119; ++i) {
    frames(1);
    const float y = node->position().y;
    EXPECT_GE(y, 725 - 0.01f) << "frame " << i;
    if (i <= 44) lowest = std::min(lowest, y);
    if (i > 44 && i < 87) firstBounce = std::max(firstBounce, y);
  }
  EXPECT_NEAR(lowest, 725, 4);  // the touchdown falls between two frames
  EXPECT_NEAR(firstBounce, 725 + 375 * 0.25f, 1);
  frames(1);
  EXPECT_EQ(node->position(), (Vec2{0, 725}));
}

TEST_F(ActionsTest, StopAllActionsStopsOnlyThatNode) {
  Node* other = scene->addChild(std::make_unique<Node>(director()));
  node->runAction(MoveTo::create(1, {10, 0}));
  other->runAction(MoveTo::create(1, {10, 0}));
  node->stopAllActions();
  frames(1);
  frames(1, 0.5f);
  EXPECT_EQ(node->position().x, 0);
  EXPECT_FLOAT_EQ(other->position().x, 5);
}

TEST_F(ActionsTest, NodeDestroyedByATimerBeforeItsActionsStepIsSafe) {
  node->runAction(MoveTo::create(1, {10, 0}));
  scene->scheduleOnce(
      "kill", [this](float) { node->removeFromParent(); }, 0.1f);
  // These 20 frames last 0.33 s, less than the move, so a count of 0 can only come from the node's
  // removal.
  frames(20);
  EXPECT_EQ(director().actionManager().count(), 0u);
  EXPECT_TRUE(scene->children().empty());
}

// An action that tears nodes down from inside its step, as a game-made action might.
class Demolish : public Action {
 public:
  explicit Demolish(std::vector<Node*> victims) : victims_(std::move(victims)) {}
  // The victims may include the node running this action, and members are still used after it is
  // gone. The manager must keep an action alive until its step returns.
  void step(float) override {
    for (Node* n : victims_) n->removeFromParent();
    victims_.clear();
    done_ = true;
  }
  bool isDone() const override { return done_; }

 private:
  std::vector<Node*> victims_;
  bool done_ = false;
};

TEST_F(ActionsTest, NodesDestroyedWhileTheManagerIteratesAreSafe) {
  Node* before = scene->addChild(std::make_unique<Node>(director()));
  Node* after = scene->addChild(std::make_unique<Node>(director()));
  before->runAction(MoveTo::create(1, {10, 0}));
  // Its victims are a node already stepped this frame, one still to come, and its own.
  node->runAction(std::make_unique<Demolish>(std::vector<Node*>{before, after, node}));
  after->runAction(MoveTo::create(1, {10, 0}));  // next in line when its node dies
  frames(3);
  EXPECT_EQ(director().actionManager().count(), 0u);
  EXPECT_TRUE(scene->children().empty());
}

TEST_F(ActionsTest, ActionsStandStillWhileTheGameLoopIsPaused) {
  node->runAction(MoveTo::create(1, {10, 0}));
  frames(1);
  director().pause();
  // A full second of paused frames would finish the move if any of it counted.
  frames(60);
  EXPECT_EQ(node->position().x, 0);
  director().resume();
  frames(1, 0.5f);
  EXPECT_FLOAT_EQ(node->position().x, 5);
}

}  // namespace
}  // namespace tk::test
