// The application shell: surface format, view and fit policy, first scene, and what the
// background and foreground calls do to the frame loop and the audio.
#include <ostream>

#include "ScreenFixture.h"
#include "screens/HelloWorld.h"
#include "toolkit/core/view.h"

namespace screens_test {
namespace {

using tk::testing::AudioCall;

// Adds nothing to ScreenTest. gtest allows one fixture class per suite, so the TEST_F cases here
// get a class of their own beside the parameterised FitPolicyTest.
class GameApplicationTest : public ScreenTest {};

// A window size and the visible width expected for it. The height is pinned at 1024 points, so the
// width is 1024 * width / height: 800x1280 gives 640 and 1080x1920 gives 576.
struct FitCase {
  tk::Size frame;
  float visibleWidth;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of FitCase.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.frame.width << "x" << c.frame.height; }

class FitPolicyTest : public ScreenTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitPolicyTest, VisibleAreaIsFixedHeightAndScreensScaleByIt) {
  start(GetParam().frame);
  const tk::Size visible = h().director().visibleSize();
  EXPECT_EQ(visible.width, GetParam().visibleWidth);
  EXPECT_EQ(visible.height, 1024);
  const tk::View* view = h().director().view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->designResolutionSize(), (tk::Size{768, 1024}));
  // Frame pixels per design point: a 1280-pixel height gives 1.25.
  EXPECT_FLOAT_EQ(view->scale(), GetParam().frame.height / 1024);

  auto* title = running<HelloWorld>();
  ASSERT_NE(title, nullptr) << "the title screen is the first scene";
  // Only the width varies with the device: at 1080x1920 this is 576 / 768 = 0.75, while the
  // vertical factor stays 1.
  EXPECT_FLOAT_EQ(title->screenScaleX, GetParam().visibleWidth / 768);
  EXPECT_FLOAT_EQ(title->screenScaleY, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Devices, FitPolicyTest,
                         ::testing::Values(FitCase{{1536, 2048}, 768}, FitCase{{800, 1280}, 640},
                                           FitCase{{1080, 1920}, 576}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           // Test names may hold only letters, digits and underscores. The cast to
                           // int keeps out the decimal point that std::to_string writes for a
                           // float.
                           return "Frame" + std::to_string(int(info.param.frame.width)) + "x" +
                                  std::to_string(int(info.param.frame.height));
                         });

TEST_F(GameApplicationTest, CreatesTheTutorialViewWhenTheGlueMadeNone) {
  start(kPhone, /*createView=*/false);
  const tk::View* view = h().director().view();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->name(), "Tutorial");
  EXPECT_EQ(view->designResolutionSize(), (tk::Size{768, 1024}));
  EXPECT_EQ(h().director().visibleSize().height, 1024);
  EXPECT_NE(running<HelloWorld>(), nullptr);
}

TEST_F(GameApplicationTest, BackgroundWithSoundOnPausesLoopMusicThenEffects) {
  start();
  // Puts the title in the middle of its drop; the standstill and resume checks below need a sprite
  // that would otherwise be moving.
  wait(0.5f);
  auto* title = running<HelloWorld>();
  ASSERT_NE(title, nullptr);
  h().clearAudio();

  h().enterBackground();
  EXPECT_FALSE(h().director().isAnimating());
  // Comparing whole vectors checks the order as well and rules out extra calls, which is why the
  // start-up calls were cleared first.
  EXPECT_EQ(h().audioCalls(), (std::vector<AudioCall>{audioCall("pauseBackgroundMusic"),
                                                      audioCall("pauseAllEffects")}));

  // Nothing moves while in the background: the title's drop stands still.
  const tk::Vec2 before = title->titleSprite->position();
  wait(1.0f);
  EXPECT_EQ(title->titleSprite->position(), before);

  h().clearAudio();
  h().enterForeground();
  EXPECT_TRUE(h().director().isAnimating());
  EXPECT_EQ(h().audioCalls(), (std::vector<AudioCall>{audioCall("resumeBackgroundMusic"),
                                                      audioCall("resumeAllEffects")}));
  wait(0.2f);
  EXPECT_NE(title->titleSprite->position(), before);
}

TEST_F(GameApplicationTest, BackgroundWithSoundOffLeavesAudioAlone) {
  // Has to come after SetUp, which puts MUSIC back to 1, and before start(), because the title
  // screen makes its audio calls while it is built.
  MUSIC = 0;
  start();
  h().clearAudio();
  h().enterBackground();
  EXPECT_FALSE(h().director().isAnimating());
  h().enterForeground();
  EXPECT_TRUE(h().director().isAnimating());
  EXPECT_TRUE(h().audioCalls().empty());
}

}  // namespace
}  // namespace screens_test
