// The popups of the play scene (pause, time-up, level complete), the sound switch, the
// bottom controls and the Back key, as a child meets them.
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/director.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/sprite.h"

namespace {

using tk::Vec2;
using tk::testing::AudioCall;

const auto kTap = effect("Button Tap.wav");
// With no Java VM every host request leaves the lookup's failure line naming its method.
constexpr const char* kFullScreenAd = "showInterstitial";
constexpr const char* kCompletionAd = "showChartboostInterstitial";

tk::Director& director() { return tk::Director::current(); }

void expectSprite(const tk::Sprite* s, const std::string& file, Vec2 at, int z, float sx,
                  float sy) {
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->fileName(), file);
  EXPECT_FLOAT_EQ(s->position().x, at.x);
  EXPECT_FLOAT_EQ(s->position().y, at.y);
  EXPECT_EQ(s->localZOrder(), z);
  EXPECT_FLOAT_EQ(s->scaleX(), sx);
  EXPECT_FLOAT_EQ(s->scaleY(), sy);
}

void expectButton(const tk::MenuItemImage* b, const std::string& file, Vec2 at) {
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->normalImage()->fileName(), file);
  EXPECT_EQ(b->selectedImage()->fileName(), file);
  EXPECT_FLOAT_EQ(b->position().x, at.x);
  EXPECT_FLOAT_EQ(b->position().y, at.y);
  EXPECT_FLOAT_EQ(b->scaleX(), 1);
}

void expectMenu(const LevelScene1* l, int z) {
  ASSERT_NE(l->popupMenu, nullptr);
  EXPECT_EQ(l->popupMenu->parent(), l);
  EXPECT_EQ(l->popupMenu->position(), (Vec2{0, 0}));
  EXPECT_EQ(l->popupMenu->localZOrder(), z);
}

// Touches on the board, the four controls and the Back key: none of them may answer.
void expectBoardIgnoresInput(PlayFixture& f) {
  LevelScene1* l = f.play();
  const std::size_t mark = f.harness().audioCalls().size();
  const int music = MUSIC;
  for (const tk::Sprite* target :
       {l->smallParts[0], l->soundButton, l->pauseButton, l->homeButton, l->restartButton})
    f.tapNode(target);
  f.harness().keyRelease(tk::KEY_BACK);
  f.frame();
  EXPECT_EQ(l->selectedPiece, 0);
  EXPECT_EQ(MUSIC, music);
  EXPECT_TRUE(f.audioSince(mark).empty());
  EXPECT_EQ(director().nextScene(), nullptr);
  EXPECT_FALSE(director().isInTransition());
}

TEST(PausePopupTest, FreezesTheGameAndOnlyItsButtonAnswers) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(4);
  const float sx = l->screenScaleX, sy = l->screenScaleY;
  f.run(2.2);
  const std::size_t mark = f.harness().audioCalls().size();
  f.tapNode(l->pauseButton);
  EXPECT_EQ(f.audioSince(mark), (std::vector{kTap, kTap}));  // the handler's click and the popup's
  const tk::Size visible = director().visibleSize();
  expectSprite(l->popupBg, "popup_bg.png", {visible.width / 2, visible.height / 2}, 150, sx, sy);
  expectButton(l->popupButton, "popup_pause.png", {384 * sx, 580 * sy});
  expectMenu(l, 151);
  EXPECT_EQ(l->popupTitle, nullptr);
  EXPECT_EQ(l->popupSecondButton, nullptr);
  EXPECT_TRUE(director().isPaused());
  EXPECT_TRUE(l->eventListenersPaused());

  expectBoardIgnoresInput(f);
  EXPECT_EQ(l->timeLabel->string(), "00:58");

  tk::Sprite* firstBg = l->popupBg;
  tk::Menu* firstMenu = l->popupMenu;
  const Vec2 resumeAt = f.centre(l->popupButton);
  const std::size_t before = f.harness().audioCalls().size();
  f.tap(resumeAt);
  EXPECT_EQ(f.audioSince(before), std::vector{kTap});
  EXPECT_FALSE(director().isPaused());
  EXPECT_FALSE(l->eventListenersPaused());
  EXPECT_FLOAT_EQ(firstBg->scaleX(), 0);
  EXPECT_FLOAT_EQ(firstBg->scaleY(), 0);
  EXPECT_FLOAT_EQ(firstMenu->scaleX(), 0);
  EXPECT_FLOAT_EQ(firstMenu->scaleY(), 0);
  f.run(1);
  EXPECT_EQ(l->timeLabel->string(), "00:57");

  // Where the button was, nothing answers any more; the next pause builds a new popup.
  const std::size_t after = f.harness().audioCalls().size();
  f.tap(resumeAt);
  EXPECT_TRUE(f.audioSince(after).empty());
  EXPECT_FALSE(director().isPaused());
  f.tapNode(l->pauseButton);
  EXPECT_TRUE(director().isPaused());
  EXPECT_NE(l->popupBg, firstBg);
  EXPECT_NE(l->popupMenu, firstMenu);
  EXPECT_EQ(firstBg->parent(), l);  // the shrunken popup stays in the layer
}

// A popup takes the board's input away, so the end of a held piece's touch can never reach
// it: the piece goes back to its tray when the popup opens, not left where the finger was.
void expectAllInTray(const LevelScene1* l) {
  EXPECT_EQ(l->selectedPiece, 0);
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k + 1));
    EXPECT_FALSE(l->placed[k]);
    EXPECT_EQ(l->smallParts[k]->position(),
              (Vec2{l->trayX[k] * l->screenScaleX, l->trayY[k] * l->screenScaleY}));
    EXPECT_FLOAT_EQ(l->smallParts[k]->scaleX(), l->screenScaleX);
  }
}

TEST(PausePopupTest, HeldPieceGoesHomeWhenThePauseOpens) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  f.harness().touchBegin(0, f.centre(l->smallParts[0]));
  f.harness().touchMove(0, {450, 500});
  f.harness().touchBegin(1, f.centre(l->pauseButton));  // a second finger pauses
  f.harness().touchEnd(1, f.centre(l->pauseButton));
  ASSERT_TRUE(director().isPaused());
  expectAllInTray(l);
  f.harness().touchMove(0, {300, 300});
  f.harness().touchEnd(0, {300, 300});
  f.tapNode(l->popupButton);
  ASSERT_FALSE(director().isPaused());
  f.run(0.5);
  expectAllInTray(l);
}

TEST(SoundSwitchTest, SwitchesOffAndOnWithItsImageAndNoClick) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(1);
  const float sx = l->screenScaleX;
  auto& cache = director().textureCache();

  std::size_t mark = f.harness().audioCalls().size();
  f.harness().touchBegin(0, f.centre(l->soundButton));
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(f.audioSince(mark), (std::vector{call("stopAllEffects"), call("stopBackgroundMusic")}));
  EXPECT_EQ(l->soundButton->texture(), cache.addImage("sound_off.png").get());
  EXPECT_EQ(l->soundButton->position(), (Vec2{686 * sx, 62}));
  EXPECT_EQ(l->soundButton->localZOrder(), 100);
  f.harness().touchEnd(0, f.centre(l->soundButton));
  f.run(0.2);
  EXPECT_NEAR(l->soundButton->scaleX(), sx * 1.1, 0.02);  // the press animation
  f.run(0.3);
  EXPECT_FLOAT_EQ(l->soundButton->scaleX(), sx);

  // Silent from now on: a pick-up and a pause make no sound.
  mark = f.harness().audioCalls().size();
  f.harness().tap(f.centre(l->smallParts[2]));
  EXPECT_TRUE(f.audioSince(mark).empty());

  f.harness().tap(f.centre(l->soundButton));
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(f.audioSince(mark),
            (std::vector{call("resumeAllEffects"), call("resumeBackgroundMusic"),
                         AudioCall{"playBackgroundMusic", "news_intro.mp3", true}}));
  EXPECT_EQ(l->soundButton->texture(), cache.addImage("sound_on.png").get());
}

TEST(SoundSwitchTest, ChoiceCarriesIntoTheNextScene) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(6);
  f.tapNode(l->soundButton);
  f.tapNode(l->restartButton);  // silent restart: no click
  f.finishSceneChange();
  ASSERT_NE(f.play(), l);
  EXPECT_EQ(f.play()->soundButton->fileName(), "sound_off.png");
}

TEST(TimeUpPopupTest, ShowsReplayOnlyAndReplayStartsTheLevelAfresh) {
  PlayFixture f;
  f.fixTray(0);
  LevelScene1* l = f.startLevel(9);
  const float sx = l->screenScaleX, sy = l->screenScaleY;
  f.run(60.1);
  expectSprite(l->popupBg, "popup_bg.png", {384 * sx, 540 * sy}, 190, sx, sy);
  expectSprite(l->popupTitle, "TIME-UP.png", {384 * sx, 650 * sy}, 191, sx, sy);
  expectButton(l->popupButton, "Refresh.png", {384 * sx, 400 * sy});
  expectMenu(l, 192);
  EXPECT_EQ(l->popupSecondButton, nullptr);
  EXPECT_FALSE(director().isPaused());  // time-up does not stop the game loop
  EXPECT_EQ(f.harness().logCount(kFullScreenAd), 1u);
  expectBoardIgnoresInput(f);

  f.fixTray(1);
  const std::size_t mark = f.harness().audioCalls().size();
  f.tapNode(l->popupButton);
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  f.finishSceneChange();
  LevelScene1* again = f.play();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, l);
  EXPECT_EQ(again->pictureGuide->fileName(), "L9_bg.png");
  EXPECT_EQ(again->trayX[0], 660);  // arrangement 2 this time
  EXPECT_EQ(again->timeLabel->string(), "00:00");
  EXPECT_EQ(again->timeLeft, 120);
  EXPECT_EQ(again->popupBg, nullptr);
  EXPECT_EQ(LOAD_ADD, 0);
  EXPECT_EQ(f.harness().logCount(kFullScreenAd), 1u);  // replay asks for none
  EXPECT_EQ(f.harness().logCount(kCompletionAd), 0u);
}

TEST(TimeUpPopupTest, DragInProgressIsCutOffAndThePieceGoesHome) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  f.run(59);
  f.harness().touchBegin(0, f.centre(l->smallParts[1]));
  f.harness().touchMove(0, {450, 500});
  f.run(1.2);
  ASSERT_NE(l->popupTitle, nullptr);
  expectAllInTray(l);
  f.harness().touchMove(0, f.boardPoint(2));
  f.harness().touchEnd(0, f.boardPoint(2));
  expectAllInTray(l);
}

TEST(LevelCompletePopupTest, ShowsNextAndReplayAndStopsTheClock) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(5);
  const float sx = l->screenScaleX, sy = l->screenScaleY;
  f.solveAll();
  f.run(1);
  const std::string frozen = l->timeLabel->string();
  expectSprite(l->popupBg, "popup_bg.png", {384 * sx, 500 * sy}, 190, sx, sy);
  expectSprite(l->popupTitle, "level-complete.png", {384 * sx, 650 * sy}, 191, sx, sy);
  expectButton(l->popupButton, "next2_btn.png", {200 * sx, 400 * sy});
  expectButton(l->popupSecondButton, "Refresh.png", {550 * sx, 400 * sy});
  expectMenu(l, 192);
  ASSERT_EQ(l->popupMenu->children().size(), 2u);
  EXPECT_EQ(l->popupMenu->children()[0].get(), l->popupButton);
  expectBoardIgnoresInput(f);
  f.run(3);
  EXPECT_EQ(l->timeLabel->string(), frozen);
}

struct NextCase {
  int from, to;
};
void PrintTo(const NextCase& c, std::ostream* out) { *out << c.from << " -> " << c.to; }

class NextLevelTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevelTest, NextGoesOnToTheFollowingLevel) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(GetParam().from);
  f.solveAll();
  f.run(1);
  const std::size_t mark = f.harness().audioCalls().size();
  f.tapNode(l->popupButton);
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  EXPECT_EQ(IMG_CHANGE, GetParam().to);
  EXPECT_NE(director().nextScene(), nullptr);
  f.finishSceneChange();
  ASSERT_NE(f.play(), nullptr);
  EXPECT_EQ(f.play()->pictureGuide->fileName(), "L" + std::to_string(GetParam().to) + "_bg.png");
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(NextCase{1, 2}, NextCase{5, 6}, NextCase{6, 7},
                                           NextCase{23, 24}),
                         [](const auto& info) {
                           return "from_" + std::to_string(info.param.from);
                         });

// There is no level after the last: its Next leads to the level selection, and until it is
// tapped the board and the bottom controls stay asleep under the popup, as on every level.
TEST(LevelCompletePopupTest, NextAtTheLastLevelLeadsToTheLevelSelection) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(24);
  f.solveAll();
  f.run(1);
  ASSERT_TRUE(l->eventListenersPaused());
  expectBoardIgnoresInput(f);
  EXPECT_FALSE(director().isPaused());
  const std::size_t mark = f.harness().audioCalls().size();
  f.tapNode(l->popupButton);
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  EXPECT_NE(director().nextScene(), nullptr);
  f.finishSceneChange();
  EXPECT_NE(f.running<LevelScreen>(), nullptr);
  EXPECT_EQ(IMG_CHANGE, 24);
  EXPECT_FALSE(director().isPaused());
}

TEST(LevelCompletePopupTest, EverySecondCompletionAsksForAnAdvertisement) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(3);
  std::vector<int> counter;
  std::vector<std::size_t> requests;
  for (int completion = 1; completion <= 4; ++completion) {
    if (completion == 3) MUSIC = 0;  // the count goes on with sound off
    f.solveAll();
    f.run(1);
    counter.push_back(LOAD_ADD);
    requests.push_back(f.harness().logCount(kCompletionAd));
    f.tapNode(l->popupSecondButton);  // replay
    f.finishSceneChange();
    ASSERT_NE(f.play(), l);
    l = f.play();
  }
  EXPECT_EQ(counter, (std::vector{1, 0, 1, 0}));
  EXPECT_EQ(requests, (std::vector<std::size_t>{0, 1, 1, 2}));
  EXPECT_EQ(f.harness().logCount(kFullScreenAd), 0u);
  EXPECT_EQ(IMG_CHANGE, 3);
}

TEST(ControlsTest, HomeGoesToTheTitleWithAClickAndAPress) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(2);
  const std::size_t mark = f.harness().audioCalls().size();
  f.tapNode(l->homeButton);
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  f.finishSceneChange();
  EXPECT_NE(f.running<HelloWorld>(), nullptr);
  EXPECT_EQ(IMG_CHANGE, 2);
}

TEST(BackKeyTest, DuringPlayGoesToLevelSelectionThroughAFade) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(2);
  f.solvePiece(1);
  const std::size_t mark = f.harness().audioCalls().size();
  f.harness().keyRelease(tk::KEY_BACK);
  EXPECT_EQ(f.audioSince(mark).size(), 0u);
  f.run(0.25);
  EXPECT_TRUE(director().isInTransition());
  EXPECT_EQ(f.play(), l);
  f.finishSceneChange();
  EXPECT_NE(f.running<LevelScreen>(), nullptr);
}

TEST(BackKeyTest, OtherKeysAndBackUnderAPopupDoNothing) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(2);
  f.harness().keyRelease(5);
  f.frame();
  EXPECT_EQ(director().nextScene(), nullptr);
  l->GameOver(0);
  f.harness().keyRelease(tk::KEY_BACK);
  f.run(1);
  EXPECT_EQ(f.play(), l);
  EXPECT_EQ(director().nextScene(), nullptr);
}

}  // namespace
