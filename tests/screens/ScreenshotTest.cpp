// Pictures of the menu screens as a child sees them, written into the build tree for a look
// by eye (tests/screens/screenshots/ of the build folder).
#include <filesystem>

#include "ScreenFixture.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"

#ifndef SCREENSHOT_DIR
#define SCREENSHOT_DIR "screenshots"
#endif

namespace screens_test {
namespace {

class ScreenshotTest : public ScreenTest, public ::testing::WithParamInterface<tk::Size> {
 protected:
  std::string shot(const std::string& name) {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    return std::string(SCREENSHOT_DIR) + "/" + name;
  }
};

TEST_P(ScreenshotTest, TitleAfterThreeSecondsAndEveryLevelPage) {
  const std::string device = GetParam().width == kPhone.width ? "phone" : "tablet";
  start(GetParam());
  h().advance(3.0f);
  EXPECT_TRUE(h().screenshot(shot(device + "_title.png")));

  h().tap(centreOf(running<HelloWorld>()->playButton));
  h().advance(0.7f);
  LevelScreen* screen = running<LevelScreen>();
  ASSERT_NE(screen, nullptr);
  for (int page = 1; page <= 4; ++page) {
    if (page > 1) {
      h().tap(centreOf(screen->nextButton));
      h().advance(0.7f);
    }
    ASSERT_EQ(screen->pageNumber, page);
    EXPECT_TRUE(h().screenshot(shot(device + "_levels_page" + std::to_string(page) + ".png")));
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreenshotTest, ::testing::Values(kPhone, kTablet));

}  // namespace
}  // namespace screens_test
