// The title screen as a child meets it: what is where, how it moves, what it sounds like,
// and what a tap or the Back key does.
#include <cmath>

#include "ScreenFixture.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/particles.h"

namespace screens_test {
namespace {

using tk::testing::AudioCall;

// Cases that always begin on the title screen; each one calls start() itself, so it can first
// change the globals or choose a device.
class HelloWorldTest : public ScreenTest {
 protected:
  // Searches the running scene afresh on each call and gives nullptr once another screen has taken
  // over. Cases that go on past a fade keep the pointer from before it.
  HelloWorld* title() { return running<HelloWorld>(); }
};

class TitleLayoutTest : public ScreenTest, public ::testing::WithParamInterface<tk::Size> {};

TEST_P(TitleLayoutTest, ElementsSitAtScaledDesignPointsWithTheirZOrders) {
  start(GetParam());
  auto* screen = running<HelloWorld>();
  ASSERT_NE(screen, nullptr);
  const tk::Size visible = h().director().visibleSize();
  // The phone gives sx = 576 / 768 = 0.75 and sy = 1, so the title is expected at x = 383 * 0.75 =
  // 287.25, y = 1100. On the tablet both factors are 1.
  const float sx = visible.width / 768, sy = visible.height / 1024;

  struct Expected {
    const tk::Sprite* sprite;
    const char* file;
    tk::Vec2 position;
    int z;
  };
  const Expected table[] = {
      {screen->mainBackground, "mainscreen_bg_1.png", {visible.width / 2, visible.height / 2}, 0},
      {screen->titleSprite, "tittle.png", {383 * sx, 1100 * sy}, 2},
      {screen->playButton, "Main_PLAY.png", {385 * sx, 385 * sy}, 5},
  };
  for (const Expected& e : table) {
    // Names the image in each failure message, since all the rows share the same assertions.
    SCOPED_TRACE(e.file);
    ASSERT_NE(e.sprite, nullptr);
    EXPECT_EQ(e.sprite->parent(), screen);
    EXPECT_EQ(e.sprite->fileName(), e.file);
    EXPECT_NEAR(e.sprite->position().x, e.position.x, 1e-3);
    EXPECT_NEAR(e.sprite->position().y, e.position.y, 1e-3);
    EXPECT_EQ(e.sprite->localZOrder(), e.z);
    EXPECT_FLOAT_EQ(e.sprite->scaleX(), sx);
    EXPECT_FLOAT_EQ(e.sprite->scaleY(), sy);
  }
  // The title starts out of sight, above the top edge.
  EXPECT_GT(screen->titleSprite->position().y, visible.height);

  // The particle system is found by type among the children. If there were several the last would
  // win, but the child count at the end leaves room for just one beside the three sprites.
  const tk::ParticleSystem* particles = nullptr;
  for (const auto& child : screen->children()) {
    if (auto* p = dynamic_cast<const tk::ParticleSystem*>(child.get())) particles = p;
  }
  ASSERT_NE(particles, nullptr);
  EXPECT_NEAR(particles->position().x, 384 * sx, 1e-3);
  EXPECT_NEAR(particles->position().y, 512 * sy, 1e-3);
  EXPECT_EQ(particles->localZOrder(), 4);
  EXPECT_EQ(screen->children().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Devices, TitleLayoutTest, ::testing::Values(kPhone, kTablet), deviceName);

TEST_F(HelloWorldTest, TitleDropsFromAboveAndRestsAt725) {
  start(kPhone);
  tk::Sprite* sprite = title()->titleSprite;
  h().step();  // the drop starts on the first frame
  h().advance(1.0f);
  const float midway = sprite->position().y;
  EXPECT_LT(midway, 1100);
  // The lower bound catches an easing that overshoots the resting height; the small allowance is
  // for float rounding.
  EXPECT_GE(midway, 725 - 1e-3) << "a bounce-out never passes its end";
  h().advance(1.0f);
  EXPECT_NEAR(sprite->position().x, 383 * 0.75f, 1e-3);
  // A loose bound, as the last sliver of the move may still be open here. After the extra half
  // second the height must be exact and the action gone from the sprite.
  EXPECT_NEAR(sprite->position().y, 725, 0.05);
  wait(0.5f);
  EXPECT_FLOAT_EQ(sprite->position().y, 725);
  EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

TEST_F(HelloWorldTest, PlayButtonPulsesBetweenNinetyPercentAndFullMeanScale) {
  start(kPhone);
  tk::Sprite* play = title()->playButton;
  // The pulse uses one scale for both axes, the mean of the two screen factors: (0.75 + 1) / 2 =
  // 0.875. While it runs the button therefore keeps its own proportions, unlike the 0.75 by 1 it
  // is laid out with.
  const float mean = (0.75f + 1.0f) / 2;
  // One frame starts the pulse; from then on each frame counts.
  h().step();
  // One second down and one second up: 0.875 shrinks to 0.7875 and returns. Half a second into the
  // next round it is halfway down, at 0.83125, which shows that the pulse repeats.
  h().advance(1.0f);
  EXPECT_NEAR(play->scaleX(), mean * 0.9f, 1e-4);
  EXPECT_NEAR(play->scaleY(), mean * 0.9f, 1e-4);
  h().advance(1.0f);
  EXPECT_NEAR(play->scaleX(), mean, 1e-4);
  EXPECT_NEAR(play->scaleY(), mean, 1e-4);
  h().advance(0.5f);
  EXPECT_NEAR(play->scaleX(), mean * 0.95f, 1e-4);
}

TEST_F(HelloWorldTest, BuildStartsTheTitleMusicWithSoundOn) {
  start();
  // No clearAudio() before this, because the calls made during launch are the ones under test.
  // Both resumes must come before the music starts.
  EXPECT_EQ(h().audioCalls(), (std::vector<AudioCall>{
                                  audioCall("resumeAllEffects"), audioCall("resumeBackgroundMusic"),
                                  audioCall("playBackgroundMusic", "news_intro.mp3", true)}));
}

TEST_F(HelloWorldTest, BuildPausesEverythingWithSoundOff) {
  MUSIC = 0;
  start();
  EXPECT_EQ(h().audioCalls(), (std::vector<AudioCall>{audioCall("pauseAllEffects"),
                                                      audioCall("pauseBackgroundMusic")}));
}

TEST_F(HelloWorldTest, PlayTapSoundsPressesAndFadesToLevelSelection) {
  start(kPhone);
  HelloWorld* screen = title();
  tk::Sprite* play = screen->playButton;
  h().clearAudio();

  // Touching down is enough to start the sound, the press and the fade. The finger is lifted only
  // further down, to show that the release adds nothing.
  h().touchBegin(0, centreOf(play));
  EXPECT_EQ(tapSounds(), 1);
  ASSERT_NE(incoming<LevelScreen>(), nullptr);
  EXPECT_EQ(running<HelloWorld>(), screen) << "the title stays until the fade ends";

  // The press beats the pulse while it runs: up to 1.1 x the screen scale, then back.
  h().advance(0.2f);
  // The press aims at the screen factors and not at the pulse's mean: 1.1 * 0.75 = 0.825 across
  // and 1.1 high.
  EXPECT_NEAR(play->scaleX(), 1.1f * 0.75f, 1e-3);
  EXPECT_NEAR(play->scaleY(), 1.1f * 1.0f, 1e-3);
  h().advance(0.2f);
  EXPECT_NEAR(play->scaleX(), 0.75f, 1e-3);
  EXPECT_NEAR(play->scaleY(), 1.0f, 1e-3);

  h().touchEnd(0, centreOf(play));
  // With the 0.4 s already advanced this makes 0.6 s, enough for the fade to end.
  wait(0.2f);
  EXPECT_FALSE(h().director().isInTransition());
  EXPECT_NE(running<LevelScreen>(), nullptr);
  EXPECT_EQ(tapSounds(), 1);
}

TEST_F(HelloWorldTest, PlayTapIsSilentWithSoundOff) {
  MUSIC = 0;
  start();
  h().clearAudio();
  h().tap(centreOf(title()->playButton));
  EXPECT_EQ(tapSounds(), 0);
  EXPECT_NE(incoming<LevelScreen>(), nullptr);
}

TEST_F(HelloWorldTest, TouchOutsidePlayIsClaimedAndItsEndLogged) {
  start();
  HelloWorld* screen = title();
  h().clearAudio();
  h().clearLog();
  // A point near the top left corner, far from Play, which is centred at about (289, 385) on the
  // phone.
  h().touchBegin(3, {40, 960});
  h().touchMove(3, {60, 950});
  EXPECT_FLOAT_EQ(screen->touchPoint.x, 60);
  EXPECT_FLOAT_EQ(screen->touchPoint.y, 950);
  // Both fractions are exact in binary, so the six logged decimals can be compared as text.
  h().touchEnd(3, {70.5f, 940.25f});
  EXPECT_FLOAT_EQ(screen->touchPoint.x, 70.5f);
  EXPECT_FLOAT_EQ(screen->touchPoint.y, 940.25f);
  EXPECT_EQ(logLinesStarting("x==>"), (std::vector<std::string>{"x==>70.500000,y==>940.250000"}));
  EXPECT_TRUE(h().audioCalls().empty());
  EXPECT_EQ(h().director().nextScene(), nullptr);

  h().touchBegin(4, {40, 960});
  h().touchCancel(4, {40, 960});
  EXPECT_EQ(logLinesStarting("touch cancelled").size(), 1u);
}

TEST_F(HelloWorldTest, TapOnShrunkPlayCountsOnlyInsideTheShrunkBox) {
  // On the tablet the screen scale is 1, so the image's own width is also the button's width at
  // rest.
  start(kTablet);
  tk::Sprite* play = title()->playButton;
  h().step();
  h().advance(1.0f);  // the pulse is at its smallest
  const tk::Rect shrunk = play->boundingBox();
  const float fullHalfWidth = play->contentSize().width / 2;  // at the screen scale 1
  const float shrunkHalfWidth = shrunk.size.width / 2;
  // Makes sure the art is loaded and wide enough. At a scale of 0.9 the gap is a tenth of the half
  // width, and the first tap lands in its middle, more than 2 points from either edge.
  ASSERT_LT(shrunkHalfWidth, fullHalfWidth - 4);
  const float cy = shrunk.midY();

  // Between the shrunk edge and the edge the button has at rest: no hit.
  h().tap({shrunk.midX() + (shrunkHalfWidth + fullHalfWidth) / 2, cy});
  EXPECT_EQ(h().director().nextScene(), nullptr);

  // The box was measured at the pulse's low point, so a spot one point inside it stays inside as
  // the button grows again.
  h().tap({shrunk.maxX() - 1, cy});
  EXPECT_NE(incoming<LevelScreen>(), nullptr);
}

TEST_F(HelloWorldTest, BackKeyOnlyCallsTheHost) {
  start();
  HelloWorld* screen = title();
  wait(0.5f);
  h().clearAudio();
  h().keyPress(tk::KEY_BACK);
  h().keyRelease(tk::KEY_BACK);
  // Longer than a scene fade takes, so a change of screen set off by the key would have shown by
  // now.
  wait(0.6f);
  // With no JVM the bridge call does nothing; the title stays, silent.
  EXPECT_EQ(hostRequests("BackButtonClicked"), 1);
  EXPECT_EQ(running<HelloWorld>(), screen);
  EXPECT_EQ(h().director().nextScene(), nullptr);
  EXPECT_FALSE(h().director().isInTransition());
  EXPECT_TRUE(h().audioCalls().empty());
}

}  // namespace
}  // namespace screens_test
