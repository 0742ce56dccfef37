// A next level whose pictures are still on their way (a page streams them in behind the
// title): Next waits for them, pressed, with the board under the popup still taking no input,
// and a second tap does not skip a level; once they are there the level opens.
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// The game's asset folder as links in a folder of its own, one level's pictures held back
// until arrive(); those are listed as arriving meanwhile.
class ArrivingLevel {
 public:
  ArrivingLevel(tk::AssetFolder& assets, int level)
      : folder_(fs::temp_directory_path() / ("ninepiece-arriving-" + std::to_string(::getpid()))),
        prefix_("L" + std::to_string(level) + "_") {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(tk::testing::buildAssetRoot())) {
      if (!held(entry.path())) fs::create_symlink(entry.path(), folder_ / entry.path().filename());
    }
    assets.setRoot(folder_.string());
    const std::vector<std::string> held = names();
    assets.setArriving({held.begin(), held.end()});
  }
  ~ArrivingLevel() { fs::remove_all(folder_); }
  ArrivingLevel(const ArrivingLevel&) = delete;
  ArrivingLevel& operator=(const ArrivingLevel&) = delete;

  void arrive() {
    for (const auto& entry : fs::directory_iterator(tk::testing::buildAssetRoot())) {
      if (held(entry.path())) fs::create_symlink(entry.path(), folder_ / entry.path().filename());
    }
  }

 private:
  bool held(const fs::path& file) const { return file.filename().string().starts_with(prefix_); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(tk::testing::buildAssetRoot())) {
      if (held(entry.path())) out.push_back(entry.path().filename().string());
    }
    return out;
  }

  fs::path folder_;
  std::string prefix_;
};

TEST(ArrivingLevelTest, NextWaitsPressedForThePicturesAndOpensTheLevelOnceTheyAreThere) {
  PlayFixture f;
  PlayDriver d = f.driver();
  ArrivingLevel arriving(f.harness().director().assets(), 2);
  LevelScene1* l = f.startLevel(1);
  d.solveAll();
  f.run(1);
  const tk::Node* next = d.popup().button;
  ASSERT_NE(next, nullptr);
  const float normal = next->scaleX();

  for (int tap = 0; tap < 3; ++tap) {
    f.tapNode(next);
    f.run(0.8);
    EXPECT_EQ(IMG_CHANGE, 2) << "tap " << tap << ": not another level on";
    EXPECT_EQ(f.play(), l) << "level 1 waits for level 2's pictures";
    EXPECT_EQ(f.harness().director().nextScene(), nullptr);
    EXPECT_NEAR(next->scaleX(), normal * 1.1f, 1e-4) << "Next stays pressed";
    EXPECT_TRUE(l->eventListenersPaused()) << "the board under the popup takes no input";
  }

  arriving.arrive();
  f.run(0.1);
  f.finishSceneChange();
  ASSERT_NE(f.play(), nullptr);
  EXPECT_NE(f.play(), l);
  EXPECT_EQ(d.guide()->fileName(), "L2_bg.png");
  for (int k = 1; k <= 9; ++k) EXPECT_GT(d.smallPart(k)->contentSize().width, 0);
  for (const std::string& line : f.harness().logLines()) {
    EXPECT_EQ(line.find("missing or broken asset"), std::string::npos) << line;
  }
}

}  // namespace
