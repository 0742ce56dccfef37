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
#include "PlayDriver.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "play/TrayArrangements.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

namespace {

using Control = PlayDriver::Control;

// Each value names the moment at which the game is sent away. CompletionPending and
// LevelCompletePopup share their set-up, with all nine pieces placed, but the first leaves at
// once, before the popup opens, and the second waits a second for it.
enum class State {
  MidDrag,
  MidFade,
  PausePopup,
  TimeUpPopup,
  LevelCompletePopup,
  CompletionPending
};

// `music` is copied into MUSIC before launch: 1 expects the audio to pause and resume, 0 expects
// no audio call.
struct StateCase {
  const char* name;
  State state;
  int music;
};
// GoogleTest finds this by argument-dependent lookup and prints it for a case instead of the raw
// bytes of the struct.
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
    harness_->director().runWithScene(LevelScene1::createScene(harness_->director()));
    step();
  }
  void TearDown() override {
    harness_.reset();
    setTrayRandomSource({});
    MUSIC = 1;
    IMG_CHANGE = 0;
  }

  void step(float dt = 1.0f / 60) const {
    harness_->step(dt);
    EXPECT_EQ(reliability::checkGame(harness_->director()), "") << "at t=" << harness_->now();
  }
  void run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) step(0.05f);
  }
  const LevelScene1* play() const { return driver().scene(); }
  PlayDriver driver() const {
    return PlayDriver(*harness_, [this](tk::TouchPhase phase, tk::Vec2 at) { touch(phase, at); });
  }
  void touch(tk::TouchPhase phase, tk::Vec2 at) const {
    harness_->queueTouch(phase, 0, at);
    step();
  }
  void place(int n) {
    PlayDriver d = driver();
    d.placeAt(n);
    ASSERT_TRUE(d.placed(n)) << "piece " << n;
  }
  void tap(const tk::Node* node) const {
    touch(tk::TouchPhase::Began, PlayDriver::centre(node));
    touch(tk::TouchPhase::Ended, PlayDriver::centre(node));
  }

  std::unique_ptr<tk::testing::Harness> harness_;
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
};

TEST_P(BackgroundInEveryState, ReturnKeepsPiecesAndDoesNotCountTheTimeAway) {
  const State state = GetParam().state;
  PlayDriver d = driver();
  run(3.0f);
  for (int n : {1, 5, 9}) place(n);
  switch (state) {
    case State::MidDrag:
      touch(tk::TouchPhase::Began, PlayDriver::centre(d.smallPart(3)));
      touch(tk::TouchPhase::Moved, {200, 500});
      ASSERT_EQ(d.held(), 3);
      break;
    case State::MidFade:
      tap(d.control(Control::Restart));
      run(0.1f);
      ASSERT_TRUE(harness_->director().isInTransition());
      break;
    case State::PausePopup:
      tap(d.control(Control::Pause));
      ASSERT_TRUE(harness_->director().isPaused());
      break;
    case State::TimeUpPopup:
      run(58.0f);
      ASSERT_NE(d.popup().title, nullptr);
      ASSERT_EQ(d.popup().title->fileName(), "TIME-UP.png");
      break;
    case State::LevelCompletePopup:
    case State::CompletionPending:
      for (int n : {2, 3, 4, 6, 7, 8}) place(n);
      if (state == State::LevelCompletePopup) {
        run(1.0f);
        ASSERT_NE(d.popup().title, nullptr);
      } else {
        ASSERT_EQ(d.popup().title, nullptr);
      }
      break;
  }

  const LevelScene1* before = play();
  const tk::Scene* sceneBefore = harness_->runningScene();
  std::array<bool, 9> placed{};
  for (int n = 1; n <= 9; ++n) placed[static_cast<std::size_t>(n - 1)] = d.placed(n);
  const int timeLeft = d.secondsLeft();
  const std::string clock = d.clock();
  const tk::Node* popup = d.popup().menu;
  const bool paused = harness_->director().isPaused();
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

  EXPECT_EQ(reliability::checkGame(harness_->director()), "");
  EXPECT_EQ(harness_->director().isPaused(), paused);
  if (state == State::MidFade) {
    run(1.0f);
    ASSERT_NE(play(), nullptr);
    EXPECT_NE(play(), before) << "the restart never arrived";
    // Built when restart was tapped, 1.1 s of running play ago: the minute away is not counted.
    EXPECT_GE(d.secondsLeft(), 118);
    return;
  }
  ASSERT_EQ(play(), before);
  for (int n = 1; n <= 9; ++n)
    EXPECT_EQ(d.placed(n), placed[static_cast<std::size_t>(n - 1)]) << "piece " << n;
  EXPECT_EQ(d.secondsLeft(), timeLeft);
  EXPECT_EQ(d.clock(), clock);
  EXPECT_EQ(d.popup().menu, popup);

  switch (state) {
    case State::MidDrag:
      // The system took the finger away: the piece went back to its tray, and the finger's
      // moves after the return carry nothing. Picked up again, it can still be placed.
      EXPECT_EQ(d.held(), 0);
      EXPECT_FLOAT_EQ(d.smallPart(3)->scaleX(), d.screenScale().x);
      EXPECT_EQ(d.smallPart(3)->position(), d.trayHome(3));
      touch(tk::TouchPhase::Moved, d.boardPoint(3));
      EXPECT_FALSE(d.placed(3));
      place(3);
      break;
    case State::PausePopup:
      run(2.0f);
      EXPECT_EQ(d.secondsLeft(), timeLeft) << "the clock ran under the pause popup";
      tap(d.popup().button);
      run(1.05f);
      EXPECT_EQ(d.secondsLeft(), timeLeft - 1);
      break;
    case State::CompletionPending:
      run(1.0f);
      ASSERT_NE(d.popup().title, nullptr);
      EXPECT_EQ(d.popup().title->fileName(), "level-complete.png");
      break;
    case State::TimeUpPopup:
    case State::LevelCompletePopup:
      // The popup's replay button still works.
      tap(state == State::TimeUpPopup ? d.popup().button : d.popup().second);
      run(1.0f);
      ASSERT_NE(play(), nullptr);
      EXPECT_NE(play(), before);
      break;
    case State::MidFade:
      break;
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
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
