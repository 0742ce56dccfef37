// Streamed asset files: a listed file counts as arriving until it is there; a file that is
// merely missing never holds anything up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "toolkit/core/files.h"

namespace tk::test {
namespace {

class ArrivingAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("ninepiece-arriving-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    assets_.setRoot(folder_.string());
    put("title.png");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void put(const std::string& name) { std::ofstream(folder_ / name) << "png"; }

  AssetFolder assets_;
  std::filesystem::path folder_;
};

TEST_F(ArrivingAssetsTest, ListedFilesHoldUpUntilTheyAreThere) {
  assets_.setArriving({"L1_bg.png", "L1_puzzle_big_parts_01.png", "title.png"});
  struct Case {
    std::vector<std::string> names;
    bool arriving;
  };
  const Case cases[] = {
      {{"L1_bg.png"}, true},
      {{"title.png", "L1_puzzle_big_parts_01.png"}, true},
      {{"title.png"}, false},  // listed, but already there
      {{"L2_bg.png"}, false},  // missing and not coming: a damaged install, not a wait
      {{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(assets_.anyArriving(c.names), c.arriving) << ::testing::PrintToString(c.names);
  }

  put("L1_bg.png");
  EXPECT_TRUE(assets_.anyArriving({"L1_bg.png", "L1_puzzle_big_parts_01.png"}));
  put("L1_puzzle_big_parts_01.png");
  EXPECT_FALSE(assets_.anyArriving({"L1_bg.png", "L1_puzzle_big_parts_01.png"}));
  // Once there, a file is never waited for again, even if it goes.
  std::filesystem::remove(folder_ / "L1_bg.png");
  EXPECT_FALSE(assets_.anyArriving({"L1_bg.png"}));
}

}  // namespace
}  // namespace tk::test
