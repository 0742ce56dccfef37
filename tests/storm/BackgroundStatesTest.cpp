// The phone handed back in every state of a level: backgrounded mid-drag, mid-fade, with the
// pause popup, the time-up popup or the level-complete popup open. Coming back keeps every
// placed piece, does not count the time away, and the game carries on from where it stood;
// a piece being carried went back to its tray, since going away took the finger with it.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "GameChecks.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/BoardPositions.h"
#include "play/LevelScene1.h"
#include "play/TrayArrangements.h"
#include "toolkit/director.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/scene.h"
#include "toolkit/sprite.h"
#include "toolkit/testing/harness.h"

namespace {

using reliability::layerOf;

enum class State {
  MidDrag,
  MidFade,
  PausePopup,
  TimeUpPopup,
  LevelCompletePopup,
  CompletionPending
};

struct StateCase {
  const char* name;
  State state;
  int music;
};
void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name << " music " << c.music; }

class BackgroundInEveryState : public ::testing::TestWithParam<StateCase> {
 protected:
  void SetUp() override {
    MUSIC = GetParam().music;
    IMG_CHANGE = 4;
    LOAD_ADD = 0;
    setTrayRandomSource([] { return 5u; });
    tk::testing::Harness::Options options;
    options.frame = {270, 480};
    harness_ = std::make_unique<tk::testing::Harness>(options);
    app_ = tk::Application::install(std::make_unique<GameApplication>());
    ASSERT_TRUE(harness_->launch());
    tk::Director::current().runWithScene(LevelScene1::createScene());
    step();
  }
  void TearDown() override {
    harness_.reset();
    setTrayRandomSource({});
    MUSIC = 1;
    IMG_CHANGE = 0;
  }

  void step(float dt = 1.0f / 60) {
    harness_->step(dt);
    EXPECT_EQ(reliability::checkGame(), "") << "at t=" << harness_->now();
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) step(0.05f);
  }
  LevelScene1* play() const { return layerOf<LevelScene1>(harness_->runningScene()); }
  static tk::Vec2 centre(const tk::Node* node) {
    const tk::Rect box = node->boundingBox();
    return node->parent()->convertToWorldSpace({box.midX(), box.midY()});
  }
  tk::Vec2 board(int n) const {
    return {BOARD_POSITIONS[n - 1].x * play()->screenScaleX,
            BOARD_POSITIONS[n - 1].y * play()->screenScaleY};
  }
  void touch(tk::TouchPhase phase, tk::Vec2 at) {
    harness_->queueTouch(phase, 0, at);
    step();
  }
  void place(int n) {
    touch(tk::TouchPhase::Began, centre(play()->smallParts[n - 1]));
    touch(tk::TouchPhase::Moved, board(n));
    touch(tk::TouchPhase::Ended, board(n));
    ASSERT_TRUE(play()->placed[n - 1]) << "piece " << n;
  }
  void tap(const tk::Node* node) {
    touch(tk::TouchPhase::Began, centre(node));
    touch(tk::TouchPhase::Ended, centre(node));
  }

  std::unique_ptr<tk::testing::Harness> harness_;
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
};

TEST_P(BackgroundInEveryState, ReturnKeepsPiecesAndDoesNotCountTheTimeAway) {
  const State state = GetParam().state;
  run(3.0f);
  for (int n : {1, 5, 9}) place(n);
  switch (state) {
    case State::MidDrag:
      touch(tk::TouchPhase::Began, centre(play()->smallParts[2]));
      touch(tk::TouchPhase::Moved, {200, 500});
      ASSERT_EQ(play()->selectedPiece, 3);
      break;
    case State::MidFade:
      tap(play()->restartButton);
      run(0.1f);
      ASSERT_TRUE(tk::Director::current().isInTransition());
      break;
    case State::PausePopup:
      tap(play()->pauseButton);
      ASSERT_TRUE(tk::Director::current().isPaused());
      break;
    case State::TimeUpPopup:
      run(58.0f);
      ASSERT_NE(play()->popupTitle, nullptr);
      ASSERT_EQ(play()->popupTitle->fileName(), "TIME-UP.png");
      break;
    case State::LevelCompletePopup:
    case State::CompletionPending:
      for (int n : {2, 3, 4, 6, 7, 8}) place(n);
      if (state == State::LevelCompletePopup) {
        run(1.0f);
        ASSERT_NE(play()->popupTitle, nullptr);
      } else {
        ASSERT_EQ(play()->popupTitle, nullptr);
      }
      break;
  }

  LevelScene1* before = play();
  const tk::Scene* sceneBefore = harness_->runningScene();
  std::array<bool, 9> placed{};
  for (int i = 0; i < 9; ++i) placed[static_cast<std::size_t>(i)] = before->placed[i];
  const int timeLeft = before->timeLeft;
  const std::string clock = before->timeLabel->string();
  const tk::Node* popup = before->popupMenu;
  const bool paused = tk::Director::current().isPaused();
  harness_->clearAudio();

  harness_->enterBackground();
  for (int i = 0; i < 20; ++i) harness_->step(3.0f);  // a minute away
  EXPECT_EQ(harness_->runningScene(), sceneBefore);
  harness_->enterForeground();
  // With sound on the audio pauses and comes back; with sound off nothing touches it.
  if (MUSIC == 1) {
    ASSERT_GE(harness_->audioCalls().size(), 4u);
    EXPECT_EQ(harness_->audioCalls()[0].op, "pauseBackgroundMusic");
    EXPECT_EQ(harness_->audioCalls()[2].op, "resumeBackgroundMusic");
  } else {
    EXPECT_TRUE(harness_->audioCalls().empty());
  }

  EXPECT_EQ(reliability::checkGame(), "");
  EXPECT_EQ(tk::Director::current().isPaused(), paused);
  if (state == State::MidFade) {
    run(1.0f);
    ASSERT_NE(play(), nullptr);
    EXPECT_NE(play(), before) << "the restart never arrived";
    // Built when restart was tapped, 1.1 s of running play ago: the minute away is not counted.
    EXPECT_GE(play()->timeLeft, 118);
    return;
  }
  ASSERT_EQ(play(), before);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(before->placed[i], placed[static_cast<std::size_t>(i)]) << "piece " << i + 1;
  EXPECT_EQ(before->timeLeft, timeLeft);
  EXPECT_EQ(before->timeLabel->string(), clock);
  EXPECT_EQ(before->popupMenu, popup);

  switch (state) {
    case State::MidDrag:
      // The system took the finger away: the piece went back to its tray, and the finger's
      // moves after the return carry nothing. Picked up again, it can still be placed.
      EXPECT_EQ(before->selectedPiece, 0);
      EXPECT_FLOAT_EQ(before->smallParts[2]->scaleX(), before->screenScaleX);
      EXPECT_EQ(before->smallParts[2]->position(),
                (tk::Vec2{before->trayX[2] * before->screenScaleX,
                          before->trayY[2] * before->screenScaleY}));
      touch(tk::TouchPhase::Moved, board(3));
      EXPECT_FALSE(before->placed[2]);
      place(3);
      break;
    case State::PausePopup:
      run(2.0f);
      EXPECT_EQ(before->timeLeft, timeLeft) << "the clock ran under the pause popup";
      tap(before->popupButton);
      run(1.05f);
      EXPECT_EQ(before->timeLeft, timeLeft - 1);
      break;
    case State::CompletionPending:
      run(1.0f);
      ASSERT_NE(before->popupTitle, nullptr);
      EXPECT_EQ(before->popupTitle->fileName(), "level-complete.png");
      break;
    case State::TimeUpPopup:
    case State::LevelCompletePopup:
      // The popup's replay button still works.
      tap(state == State::TimeUpPopup ? before->popupButton : before->popupSecondButton);
      run(1.0f);
      ASSERT_NE(play(), nullptr);
      EXPECT_NE(play(), before);
      break;
    case State::MidFade:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, BackgroundInEveryState,
    ::testing::Values(StateCase{"mid_drag", State::MidDrag, 1},
                      StateCase{"mid_fade", State::MidFade, 1},
                      StateCase{"pause_popup", State::PausePopup, 1},
                      StateCase{"time_up_popup", State::TimeUpPopup, 1},
                      StateCase{"level_complete_popup", State::LevelCompletePopup, 1},
                      StateCase{"completion_pending", State::CompletionPending, 1},
                      StateCase{"mid_drag_sound_off", State::MidDrag, 0},
                      StateCase{"pause_popup_sound_off", State::PausePopup, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
