// A level whose pieces cannot all be shown does not open: a tap on its thumbnail leaves the
// child on the level selection, and Next from the level before leads there, each with a log
// line naming the level. A level missing only pictures it can do without still opens.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameChecks.h"
#include "InstallFixture.h"
#include "PlayDriver.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"

namespace {

using reliability::layerOf;
using reliability::Screen;
using reliability::screenOf;

struct LevelCase {
  const char* name;
  std::vector<std::string> missing;  // of level 5
  bool opens;
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* kCannotPlay = "level 5 cannot be played";

class LevelPictures : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelPictures, ThumbnailOpensOnlyAPlayableLevel) {
  reliability::DamagedInstall install(GetParam().missing, reliability::Damage::Missing);
  reliability::ScriptedGame game(install.root().string());
  ASSERT_EQ(game.tapLevel(5), "");
  const tk::Scene* scene = game.harness().runningScene();
  if (GetParam().opens) {
    EXPECT_EQ(screenOf(scene), Screen::Play);
    EXPECT_EQ(game.harness().logCount(kCannotPlay), 0u);
    EXPECT_EQ(game.solveLevel(), "");
    return;
  }
  EXPECT_EQ(screenOf(scene), Screen::LevelSelection);
  EXPECT_EQ(game.harness().logCount(kCannotPlay), 1u);
  // The next level along still opens.
  ASSERT_EQ(game.tapNode(layerOf<LevelScreen>(scene)->levelThumbnails[5]), "");
  ASSERT_EQ(game.wait(1.0f), "");
  EXPECT_EQ(screenOf(game.harness().runningScene()), Screen::Play);
  EXPECT_EQ(IMG_CHANGE, 6);
}

TEST_P(LevelPictures, NextFromTheLevelBeforeOpensOnlyAPlayableLevel) {
  reliability::DamagedInstall install(GetParam().missing, reliability::Damage::Missing);
  reliability::ScriptedGame game(install.root().string());
  ASSERT_EQ(game.tapLevel(4), "");
  ASSERT_EQ(game.solveLevel(), "");
  ASSERT_EQ(game.tapNode(PlayDriver(game.harness(), {}).popup().button), "");
  ASSERT_EQ(game.wait(1.0f), "");
  EXPECT_EQ(screenOf(game.harness().runningScene()),
            GetParam().opens ? Screen::Play : Screen::LevelSelection);
  EXPECT_EQ(game.harness().logCount(kCannotPlay), GetParam().opens ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Missing, LevelPictures,
    ::testing::Values(LevelCase{"every_picture", LevelScene1::levelArtFiles(5), false},
                      LevelCase{"both_parts_of_one_piece",
                                {"L5_puzzle_small_parts_03.png", "L5_puzzle_big_parts_03.png"},
                                false},
                      LevelCase{"the_guide_only", {"L5_bg.png"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
