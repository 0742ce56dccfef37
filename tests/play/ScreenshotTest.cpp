// Pictures of the play scene and its three popups, written beside the test binary for a
// person to look at. The test itself only checks that each picture was drawn.
#include <string>

#include "PlayFixture.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

namespace {

using Control = PlayDriver::Control;

std::string shot(const std::string& name) {
  return std::string(PLAY_SHOT_DIR) + "/" + name + ".png";
}

TEST(ScreenshotTest, PhonePlaySceneWithPauseAndTimeUp) {
  PlayFixture f(kPhoneShot);
  PlayDriver d = f.driver();
  f.fixTray(3);
  f.startLevel(6);
  d.solveAll({1, 2, 4, 5});
  f.harness().touchBegin(0, f.centre(d.smallPart(7)));
  f.harness().touchMove(0, {300, 330});
  f.run(3);
  EXPECT_TRUE(f.harness().screenshot(shot("play_scene")));
  f.harness().touchEnd(0, {300, 330});

  d.tap(Control::Pause);
  f.run(0.5);
  EXPECT_TRUE(f.harness().screenshot(shot("pause_popup")));
  d.tapPopupButton();

  f.run(60);
  EXPECT_TRUE(f.harness().screenshot(shot("time_up_popup")));
}

TEST(ScreenshotTest, TabletLevelComplete) {
  PlayFixture g(kTabletShot);
  g.startLevel(14);
  g.driver().solveAll();
  g.run(1.5);
  EXPECT_TRUE(g.harness().screenshot(shot("level_complete_popup")));
}

}  // namespace
