// The popups of the play scene (pause, time-up, level complete), the sound switch, the
// bottom controls and the Back key, as a child meets them.
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

namespace {

using Control = PlayDriver::Control;
using tk::Vec2;
using tk::testing::AudioCall;

// Compared with whole entries of the audio log, so a tap test also catches a different file or
// kind of call.
const auto kTap = effect("Button Tap.wav");
// With no Java VM every host request leaves the lookup's failure line naming its method.
constexpr const char* kFullScreenAd = "showInterstitial";
// Counted apart from the request above: a time-up asks for that one, while every second completed
// level asks for this one.
constexpr const char* kCompletionAd = "showChartboostInterstitial";

// Position and scale must come in screen units, so callers multiply design points by the screen
// scale first. A null sprite ends only this helper, as an ASSERT in a void function returns to its
// caller, and the test goes on.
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

// Both the normal and the pressed image must be the same file. The item's own scale stays 1, even
// where its position and the popup's sprites follow the screen scale.
void expectButton(const tk::MenuItemImage* b, const std::string& file, Vec2 at) {
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->normalImage()->fileName(), file);
  EXPECT_EQ(b->selectedImage()->fileName(), file);
  EXPECT_FLOAT_EQ(b->position().x, at.x);
  EXPECT_FLOAT_EQ(b->position().y, at.y);
  EXPECT_FLOAT_EQ(b->scaleX(), 1);
}

// The menu must hang directly on the play layer and sit at its origin, so that the button
// positions checked by expectButton are also layer coordinates.
void expectMenu(PlayFixture& f, int z) {
  PlayDriver d = f.driver();
  ASSERT_NE(d.popup().menu, nullptr);
  EXPECT_EQ(d.popup().menu->parent(), f.play());
  EXPECT_EQ(d.popup().menu->position(), (Vec2{0, 0}));
  EXPECT_EQ(d.popup().menu->localZOrder(), z);
}

// Touches on the board, the four controls and the Back key: none of them may answer.
void expectBoardIgnoresInput(PlayFixture& f) {
  PlayDriver d = f.driver();
  // The marks are taken before the taps, so the checks below see only what these inputs caused and
  // not the sounds of the popup opening.
  const std::size_t mark = f.harness().audioCalls().size();
  const int music = MUSIC;
  for (const tk::Sprite* target :
       {d.smallPart(1), d.control(Control::Sound), d.control(Control::Pause),
        d.control(Control::Home), d.control(Control::Restart)})
    f.tapNode(target);
  // Back would start a scene change rather than make a sound, so it gets a frame to act and is
  // then judged by the director's state.
  f.harness().keyRelease(tk::KEY_BACK);
  f.frame();
  EXPECT_EQ(d.held(), 0);
  EXPECT_EQ(MUSIC, music);
  EXPECT_TRUE(f.audioSince(mark).empty());
  EXPECT_EQ(f.harness().director().nextScene(), nullptr);
  EXPECT_FALSE(f.harness().director().isInTransition());
}

TEST(PausePopupTest, FreezesTheGameAndOnlyItsButtonAnswers) {
  PlayFixture f;
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(4);
  const float sx = d.screenScale().x, sy = d.screenScale().y;
  // The clock starts at 00:00 and shows 00:59 after the first second, so 2.2 s of play leave it at
  // 00:58. The extra 0.2 s keeps the pause clear of a tick.
  f.run(2.2);
  const std::size_t mark = f.harness().audioCalls().size();
  d.tap(Control::Pause);
  EXPECT_EQ(f.audioSince(mark), (std::vector{kTap, kTap}));  // the handler's click and the popup's
  const tk::Size visible = f.harness().director().visibleSize();
  expectSprite(d.popup().background, "popup_bg.png", {visible.width / 2, visible.height / 2}, 150,
               sx, sy);
  expectButton(d.popup().button, "popup_pause.png", {384 * sx, 580 * sy});
  expectMenu(f, 151);
  EXPECT_EQ(d.popup().title, nullptr);
  EXPECT_EQ(d.popup().second, nullptr);
  EXPECT_TRUE(f.harness().director().isPaused());
  EXPECT_TRUE(l->eventListenersPaused());

  expectBoardIgnoresInput(f);
  EXPECT_EQ(d.clock(), "00:58");

  // These pointers outlive the popup's closing because closing only scales the nodes to zero and
  // leaves them in the layer. The driver's popup() moves on to the new nodes at the next pause, so
  // the old ones have to be kept here.
  const tk::Sprite* firstBg = d.popup().background;
  const tk::Menu* firstMenu = d.popup().menu;
  // Taken while the button still has its full size, since the menu is scaled to zero by the tap
  // and the same point is needed again afterwards.
  const Vec2 resumeAt = f.centre(d.popup().button);
  const std::size_t before = f.harness().audioCalls().size();
  f.tap(resumeAt);
  EXPECT_EQ(f.audioSince(before), std::vector{kTap});
  EXPECT_FALSE(f.harness().director().isPaused());
  EXPECT_FALSE(l->eventListenersPaused());
  EXPECT_FLOAT_EQ(firstBg->scaleX(), 0);
  EXPECT_FLOAT_EQ(firstBg->scaleY(), 0);
  EXPECT_FLOAT_EQ(firstMenu->scaleX(), 0);
  EXPECT_FLOAT_EQ(firstMenu->scaleY(), 0);
  // The paused time does not count: 2.2 s before the pause and 1 s after it make 3.2 s of play,
  // which reads 00:57.
  f.run(1);
  EXPECT_EQ(d.clock(), "00:57");

  // Where the button was, nothing answers any more; the next pause builds a new popup.
  const std::size_t after = f.harness().audioCalls().size();
  // A menu that was only hidden could still take this touch and click, so both the sound log and
  // the pause state are checked.
  f.tap(resumeAt);
  EXPECT_TRUE(f.audioSince(after).empty());
  EXPECT_FALSE(f.harness().director().isPaused());
  d.tap(Control::Pause);
  EXPECT_TRUE(f.harness().director().isPaused());
  EXPECT_NE(d.popup().background, firstBg);
  EXPECT_NE(d.popup().menu, firstMenu);
  EXPECT_EQ(firstBg->parent(), l);  // the shrunken popup stays in the layer
}

// A popup takes the board's input away, so the end of a held piece's touch can never reach
// it: the piece goes back to its tray when the popup opens, not left where the finger was.
void expectAllInTray(PlayFixture& f) {
  PlayDriver d = f.driver();
  EXPECT_EQ(d.held(), 0);
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k + 1));
    EXPECT_FALSE(d.placed(k + 1));
    EXPECT_EQ(d.smallPart(k + 1)->position(), d.trayHome(k + 1));
    EXPECT_FLOAT_EQ(d.smallPart(k + 1)->scaleX(), d.screenScale().x);
  }
}

TEST(PausePopupTest, HeldPieceGoesHomeWhenThePauseOpens) {
  PlayFixture f;
  PlayDriver d = f.driver();
  // The draw has to be fixed before startLevel, because the pieces get their tray places while the
  // level is built.
  f.fixTray(15);
  f.startLevel(1);
  f.harness().touchBegin(0, f.centre(d.smallPart(1)));
  // Carries the piece well away from its tray place, so that finding it at home later proves it
  // was sent back.
  f.harness().touchMove(0, {450, 500});
  f.harness().touchBegin(1, f.centre(d.control(Control::Pause)));  // a second finger pauses
  f.harness().touchEnd(1, f.centre(d.control(Control::Pause)));
  ASSERT_TRUE(f.harness().director().isPaused());
  expectAllInTray(f);
  // The first finger is still down after the pause opened. Its late move and lift must neither
  // drag the piece again nor drop it on the board.
  f.harness().touchMove(0, {300, 300});
  f.harness().touchEnd(0, {300, 300});
  d.tapPopupButton();
  ASSERT_FALSE(f.harness().director().isPaused());
  f.run(0.5);
  expectAllInTray(f);
}

TEST(SoundSwitchTest, SwitchesOffAndOnWithItsImageAndNoClick) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.startLevel(1);
  const float sx = d.screenScale().x;
  auto& cache = f.harness().director().textureCache();

  std::size_t mark = f.harness().audioCalls().size();
  // Only the touch's beginning is sent before the checks, which pins that the switch acts on press
  // and does not wait for the finger to lift.
  f.harness().touchBegin(0, f.centre(d.control(Control::Sound)));
  EXPECT_EQ(MUSIC, 0);
  EXPECT_EQ(f.audioSince(mark), (std::vector{call("stopAllEffects"), call("stopBackgroundMusic")}));
  // Compares texture objects, not names: the cache hands back the one already loaded for this
  // file, so equal pointers mean the switch shows that image.
  EXPECT_EQ(d.control(Control::Sound)->texture(), cache.addImage("sound_off.png").get());
  EXPECT_EQ(d.control(Control::Sound)->position(), (Vec2{686 * sx, 62}));
  EXPECT_EQ(d.control(Control::Sound)->localZOrder(), 100);
  f.harness().touchEnd(0, f.centre(d.control(Control::Sound)));
  f.run(0.2);
  // The press animation is near its peak of 1.1 times the normal scale after 0.2 s and back to
  // normal by 0.5 s. The tolerance allows for the peak falling between two frames.
  EXPECT_NEAR(d.control(Control::Sound)->scaleX(), sx * 1.1, 0.02);  // the press animation
  f.run(0.3);
  EXPECT_FLOAT_EQ(d.control(Control::Sound)->scaleX(), sx);

  // Silent from now on: a pick-up and a pause make no sound.
  mark = f.harness().audioCalls().size();
  f.harness().tap(f.centre(d.smallPart(3)));
  EXPECT_TRUE(f.audioSince(mark).empty());

  // The mark is not renewed, since the silent pick-up added nothing to the log. The list below is
  // therefore everything since then, and it holds no click.
  f.harness().tap(f.centre(d.control(Control::Sound)));
  EXPECT_EQ(MUSIC, 1);
  EXPECT_EQ(f.audioSince(mark),
            (std::vector{call("resumeAllEffects"), call("resumeBackgroundMusic"),
                         AudioCall{"playBackgroundMusic", "news_intro.mp3", true}}));
  EXPECT_EQ(d.control(Control::Sound)->texture(), cache.addImage("sound_on.png").get());
}

// The choice lives in the global MUSIC and not in the scene, so the scene built by the restart
// must start with the switch's off image.
TEST(SoundSwitchTest, ChoiceCarriesIntoTheNextScene) {
  PlayFixture f;
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(6);
  d.tap(Control::Sound);
  d.tap(Control::Restart);  // silent restart: no click
  f.finishSceneChange();
  ASSERT_NE(f.play(), l);
  EXPECT_EQ(d.control(Control::Sound)->fileName(), "sound_off.png");
}

TEST(TimeUpPopupTest, ShowsReplayOnlyAndReplayStartsTheLevelAfresh) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(0);
  LevelScene1* l = f.startLevel(9);
  const float sx = d.screenScale().x, sy = d.screenScale().y;
  // Just past the full minute, so the time-up popup has opened.
  f.run(60.1);
  expectSprite(d.popup().background, "popup_bg.png", {384 * sx, 540 * sy}, 190, sx, sy);
  expectSprite(d.popup().title, "TIME-UP.png", {384 * sx, 650 * sy}, 191, sx, sy);
  expectButton(d.popup().button, "Refresh.png", {384 * sx, 400 * sy});
  expectMenu(f, 192);
  EXPECT_EQ(d.popup().second, nullptr);
  EXPECT_FALSE(f.harness().director().isPaused());  // time-up does not stop the game loop
  EXPECT_EQ(f.harness().logCount(kFullScreenAd), 1u);
  expectBoardIgnoresInput(f);

  // Draw 0 gave arrangement 1 and draw 1 gives arrangement 2, so a changed place for piece 1 shows
  // that replay draws the tray again.
  f.fixTray(1);
  const std::size_t mark = f.harness().audioCalls().size();
  d.tapPopupButton();
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  f.finishSceneChange();
  LevelScene1* again = f.play();
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, l);
  EXPECT_EQ(d.guide()->fileName(), "L9_bg.png");
  EXPECT_EQ(d.trayHome(1).x, 660 * sx);  // arrangement 2 this time
  EXPECT_EQ(d.clock(), "00:00");
  // The count starts at 120 and time is up at 60, which is why the clock reads 00:00 at both ends
  // of the minute.
  EXPECT_EQ(d.secondsLeft(), 120);
  EXPECT_EQ(d.popup().background, nullptr);
  EXPECT_EQ(LOAD_ADD, 0);
  EXPECT_EQ(f.harness().logCount(kFullScreenAd), 1u);  // replay asks for none
  EXPECT_EQ(f.harness().logCount(kCompletionAd), 0u);
}

TEST(TimeUpPopupTest, DragInProgressIsCutOffAndThePieceGoesHome) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(15);
  f.startLevel(1);
  // The piece is picked up at 59 s and the hold lasts another 1.2 s, so the minute ends with the
  // finger still down.
  f.run(59);
  f.harness().touchBegin(0, f.centre(d.smallPart(2)));
  f.harness().touchMove(0, {450, 500});
  f.run(1.2);
  ASSERT_NE(d.popup().title, nullptr);
  expectAllInTray(f);
  // The finger ends on piece 2's own place on the board, where a live drag would have set it.
  // Staying in the tray shows the touch was cut off.
  f.harness().touchMove(0, d.boardPoint(2));
  f.harness().touchEnd(0, d.boardPoint(2));
  expectAllInTray(f);
}

TEST(LevelCompletePopupTest, ShowsNextAndReplayAndStopsTheClock) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.startLevel(5);
  const float sx = d.screenScale().x, sy = d.screenScale().y;
  d.solveAll();
  // The popup follows the last piece by at most about 0.9 s, so one second is enough for it to
  // open.
  f.run(1);
  const std::string frozen = d.clock();
  expectSprite(d.popup().background, "popup_bg.png", {384 * sx, 500 * sy}, 190, sx, sy);
  expectSprite(d.popup().title, "level-complete.png", {384 * sx, 650 * sy}, 191, sx, sy);
  expectButton(d.popup().button, "next2_btn.png", {200 * sx, 400 * sy});
  expectButton(d.popup().second, "Refresh.png", {550 * sx, 400 * sy});
  expectMenu(f, 192);
  ASSERT_EQ(d.popup().menu->children().size(), 2u);
  // The driver's button is Next and its second is Replay; Next must be the menu's first child.
  EXPECT_EQ(d.popup().menu->children()[0].get(), d.popup().button);
  expectBoardIgnoresInput(f);
  f.run(3);
  EXPECT_EQ(d.clock(), frozen);
}

struct NextCase {
  int from, to;
};
// Lets a failing case print as "5 -> 6" instead of raw bytes.
void PrintTo(const NextCase& c, std::ostream* out) { *out << c.from << " -> " << c.to; }

class NextLevelTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextLevelTest, NextGoesOnToTheFollowingLevel) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.startLevel(GetParam().from);
  d.solveAll();
  f.run(1);
  const std::size_t mark = f.harness().audioCalls().size();
  d.tapPopupButton();
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  // The level number changes with the tap itself, before the new scene runs, because that scene is
  // built from it.
  EXPECT_EQ(IMG_CHANGE, GetParam().to);
  EXPECT_NE(f.harness().director().nextScene(), nullptr);
  f.finishSceneChange();
  ASSERT_NE(f.play(), nullptr);
  EXPECT_EQ(d.guide()->fileName(), "L" + std::to_string(GetParam().to) + "_bg.png");
}

// Covers the first level, two neighbours in the middle and 23, the last level that still has one
// after it.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevelTest,
                         ::testing::Values(NextCase{1, 2}, NextCase{5, 6}, NextCase{6, 7},
                                           NextCase{23, 24}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // arrow form used for printing will not do here.
                           return "from_" + std::to_string(info.param.from);
                         });

// There is no level after the last: its Next leads to the level selection, and until it is
// tapped the board and the bottom controls stay asleep under the popup, as on every level.
TEST(LevelCompletePopupTest, NextAtTheLastLevelLeadsToTheLevelSelection) {
  PlayFixture f;
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(24);
  d.solveAll();
  f.run(1);
  ASSERT_TRUE(l->eventListenersPaused());
  expectBoardIgnoresInput(f);
  EXPECT_FALSE(f.harness().director().isPaused());
  const std::size_t mark = f.harness().audioCalls().size();
  d.tapPopupButton();
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  EXPECT_NE(f.harness().director().nextScene(), nullptr);
  f.finishSceneChange();
  EXPECT_NE(f.running<LevelScreen>(), nullptr);
  // With no level to go on to, the number stays at 24 instead of rising to 25.
  EXPECT_EQ(IMG_CHANGE, 24);
  EXPECT_FALSE(f.harness().director().isPaused());
}

TEST(LevelCompletePopupTest, EverySecondCompletionAsksForAnAdvertisement) {
  PlayFixture f;
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(3);
  std::vector<int> counter;
  std::vector<std::size_t> requests;
  for (int completion = 1; completion <= 4; ++completion) {
    // Set straight in the global, so it also holds for the fourth completion, after the replay has
    // built a new scene.
    if (completion == 3) MUSIC = 0;  // the count goes on with sound off
    d.solveAll();
    f.run(1);
    counter.push_back(LOAD_ADD);
    requests.push_back(f.harness().logCount(kCompletionAd));
    d.tapSecondButton();  // replay
    f.finishSceneChange();
    ASSERT_NE(f.play(), l);
    l = f.play();
  }
  // The counter flips between 1 and 0, and the request goes out when it returns to 0. The request
  // counts are running totals: none after the first completion, one after the second and third,
  // two after the fourth.
  EXPECT_EQ(counter, (std::vector{1, 0, 1, 0}));
  EXPECT_EQ(requests, (std::vector<std::size_t>{0, 1, 1, 2}));
  EXPECT_EQ(f.harness().logCount(kFullScreenAd), 0u);
  EXPECT_EQ(IMG_CHANGE, 3);
}

TEST(ControlsTest, HomeGoesToTheTitleWithAClickAndAPress) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.startLevel(2);
  const std::size_t mark = f.harness().audioCalls().size();
  d.tap(Control::Home);
  EXPECT_EQ(f.audioSince(mark).front(), kTap);
  f.finishSceneChange();
  EXPECT_NE(f.running<HelloWorld>(), nullptr);
  EXPECT_EQ(IMG_CHANGE, 2);
}

TEST(BackKeyTest, DuringPlayGoesToLevelSelectionThroughAFade) {
  PlayFixture f;
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(2);
  d.solvePiece(1);
  const std::size_t mark = f.harness().audioCalls().size();
  f.harness().keyRelease(tk::KEY_BACK);
  EXPECT_EQ(f.audioSince(mark).size(), 0u);
  // A quarter of a second falls inside the fade, when the old scene must still be the running one.
  f.run(0.25);
  EXPECT_TRUE(f.harness().director().isInTransition());
  EXPECT_EQ(f.play(), l);
  f.finishSceneChange();
  EXPECT_NE(f.running<LevelScreen>(), nullptr);
}

TEST(BackKeyTest, OtherKeysAndBackUnderAPopupDoNothing) {
  PlayFixture f;
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(2);
  f.harness().keyRelease(5);
  f.frame();
  EXPECT_EQ(f.harness().director().nextScene(), nullptr);
  // Opens a popup at once, without waiting out the clock. Its listeners are then paused, so Back
  // must not start a scene change even after a full second.
  l->GameOver(0);
  f.harness().keyRelease(tk::KEY_BACK);
  f.run(1);
  EXPECT_EQ(f.play(), l);
  EXPECT_EQ(f.harness().director().nextScene(), nullptr);
}

}  // namespace
