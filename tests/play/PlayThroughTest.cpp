// One child's whole game, pinned: level 1 solved, next, ... up to level 24, with the tray
// draws fixed. Any change in what the game does along the way shows up here.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "play/TrayArrangements.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/log.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

namespace {

std::uint64_t fnv1a(const std::vector<std::string>& lines) {
  std::uint64_t h = 1469598103934665603ull;
  for (const std::string& line : lines) {
    for (unsigned char c : line + "\n") h = (h ^ c) * 1099511628211ull;
  }
  return h;
}

std::vector<std::string> gameLines(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  std::copy_if(log.begin(), log.end(), std::back_inserter(out), [](const std::string& l) {
    return l.rfind("x==>", 0) == 0 || l == "touch cancelled";
  });
  return out;
}

int countEffects(const std::vector<tk::testing::AudioCall>& calls, const std::string& file) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), effect(file)));
}

TEST(PlayThroughTest, AllTwentyFourLevelsInARow) {
  PlayFixture f;
  PlayDriver d = f.driver();
  std::uint32_t draw = 0;
  setTrayRandomSource([&] { return draw += 7; });
  f.harness().clearLog();
  LevelScene1* l = f.startLevel(1);

  std::vector<std::string> scenes;
  std::vector<int> adCounter;
  const std::vector<int> order = {5, 1, 9, 3, 7, 2, 8, 4, 6};
  for (int level = 1; level <= 24; ++level) {
    ASSERT_NE(l, nullptr);
    scenes.push_back(d.guide()->fileName());
    d.solveAll(order);
    f.run(1);
    ASSERT_NE(d.popup().title, nullptr) << "level " << level;
    adCounter.push_back(LOAD_ADD);
    d.tapPopupButton();
    if (level < 24) {
      f.finishSceneChange();
      ASSERT_NE(f.play(), l);
      l = f.play();
    }
  }
  f.run(1);

  std::vector<std::string> expectedScenes;
  std::vector<int> expectedCounter;
  for (int level = 1; level <= 24; ++level) {
    expectedScenes.push_back("L" + std::to_string(level) + "_bg.png");
    expectedCounter.push_back(level % 2);
  }
  EXPECT_EQ(scenes, expectedScenes);
  EXPECT_EQ(adCounter, expectedCounter);

  // The last next leads to the level selection.
  EXPECT_NE(f.running<LevelScreen>(), nullptr);
  EXPECT_EQ(IMG_CHANGE, 24);
  EXPECT_EQ(LOAD_ADD, 0);
  EXPECT_EQ(MUSIC, 1);
  EXPECT_FALSE(f.harness().director().isPaused());

  // Every second completion asks the host for an advertisement; no time ran out. The level
  // selection asks for its own.
  EXPECT_EQ(f.harness().logCount("showChartboostInterstitial"), 12u);
  EXPECT_EQ(f.harness().logCount("showInterstitial"), 1u);

  const auto& audio = f.harness().audioCalls();
  EXPECT_EQ(countEffects(audio, "Bell.mp3"), 24 * 9);
  EXPECT_EQ(countEffects(audio, "level_complete.mp3"), 24);
  EXPECT_EQ(countEffects(audio, "Button Tap.wav"), 24 * 9 + 24);

  // Nine drops per level, nothing cancelled; taps on a popup reach only its menu.
  const std::vector<std::string> lines = gameLines(f.harness().logLines());
  ASSERT_EQ(lines.size(), 24u * 9u);
  // Board points of pieces 5 and 6 as the finger reports them (y through the view and back).
  EXPECT_EQ(lines.front(), "x==>289.497223,y==>426.140991");
  EXPECT_EQ(lines.back(), "x==>472.945923,y==>426.140991");
  EXPECT_EQ(fnv1a(lines), 5058794738759870083ull) << "pinned digest of the whole log";
}

}  // namespace
