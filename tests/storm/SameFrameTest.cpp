// Found by the storm (seed 1, event 3621): a leaving input (home, restart or Back) and a tap
// on the pause control delivered in the same frame. The pause popup opened on the scene
// already on its way out, so the game loop stayed paused in the next scene and its clock,
// completion test and animations never ran.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "GameChecks.h"
#include "PlayDriver.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "toolkit/core/director.h"
#include "toolkit/core/events.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

namespace {

enum class Leave { Home, Restart, Back };

struct SameFrameCase {
  const char* name;
  Leave leave;
};
void PrintTo(const SameFrameCase& c, std::ostream* out) { *out << c.name; }

class LeaveAndPauseInOneFrame : public ::testing::TestWithParam<SameFrameCase> {
 protected:
  void SetUp() override {
    MUSIC = 1;
    IMG_CHANGE = 3;
    LOAD_ADD = 0;
    tk::testing::Harness::Options options;
    options.frame = {270, 480};
    harness_ = std::make_unique<tk::testing::Harness>(options);
    app_ = tk::Application::install(std::make_unique<GameApplication>());
    ASSERT_TRUE(harness_->launch());
    harness_->director().runWithScene(LevelScene1::createScene(harness_->director()));
    harness_->step();
  }
  void TearDown() override {
    harness_.reset();
    MUSIC = 1;
    IMG_CHANGE = 0;
  }
  static tk::Vec2 centre(const tk::Node* node) {
    const tk::Rect box = node->boundingBox();
    return node->parent()->convertToWorldSpace({box.midX(), box.midY()});
  }
  std::unique_ptr<tk::testing::Harness> harness_;
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
};

TEST_P(LeaveAndPauseInOneFrame, NextSceneRunsItsClockAndAnimations) {
  const PlayDriver d(*harness_, {});  // read only: the touches go in one frame
  const LevelScene1* play = d.scene();
  ASSERT_NE(play, nullptr);
  switch (GetParam().leave) {
    case Leave::Home:
      harness_->queueTouch(tk::TouchPhase::Began, 0, centre(d.control(PlayDriver::Control::Home)));
      break;
    case Leave::Restart:
      harness_->queueTouch(tk::TouchPhase::Began, 0,
                           centre(d.control(PlayDriver::Control::Restart)));
      break;
    case Leave::Back:
      harness_->queueKey(tk::KEY_BACK, false);
      break;
  }
  harness_->queueTouch(tk::TouchPhase::Began, 1, centre(d.control(PlayDriver::Control::Pause)));
  harness_->step();
  harness_->setFramePattern({0.1f});
  harness_->advance(1.0f);
  EXPECT_NE(reliability::layerOf<LevelScene1>(harness_->runningScene()), play)
      << "the scene did not change";
  EXPECT_FALSE(harness_->director().isPaused());
  EXPECT_EQ(reliability::checkGame(harness_->director()), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveAndPauseInOneFrame,
                         ::testing::Values(SameFrameCase{"home", Leave::Home},
                                           SameFrameCase{"restart", Leave::Restart},
                                           SameFrameCase{"back", Leave::Back}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
