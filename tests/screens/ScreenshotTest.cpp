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
  const std::string device = GetParam().width < GetParam().height * 0.7f ? "phone" : "tablet";
  start(GetParam());
  wait(3.0f);
  EXPECT_TRUE(h().screenshot(shot(device + "_title.png")));

  h().tap(centreOf(running<HelloWorld>()->playButton));
  wait(0.7f);
  LevelScreen* screen = running<LevelScreen>();
  ASSERT_NE(screen, nullptr);
  for (int page = 1; page <= 4; ++page) {
    if (page > 1) {
      h().tap(centreOf(screen->nextButton));
      wait(0.7f);
    }
    ASSERT_EQ(screen->pageNumber, page);
    EXPECT_TRUE(h().screenshot(shot(device + "_levels_page" + std::to_string(page) + ".png")));
  }
}

// Half the pixels of a 1080 x 1920 phone and of a 1536 x 2048 tablet: big enough to judge.
INSTANTIATE_TEST_SUITE_P(Devices, ScreenshotTest,
                         ::testing::Values(tk::Size{540, 960}, tk::Size{768, 1024}), deviceName);

}  // namespace
}  // namespace screens_test
