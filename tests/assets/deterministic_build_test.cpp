// The asset tool writes the same bytes on every run, whatever the number of threads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_images.h"

namespace asset_test {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runTool(const fs::path& out, int jobs) {
  fs::remove_all(out);
  const std::string command = std::string("\"") + ASSET_TOOL + "\" --source \"" + ASSET_SOURCE_DIR +
                              "\" --out \"" + out.string() + "\" --work \"" +
                              (out / "work").string() + "\" --levels 3,17 --jobs " +
                              std::to_string(jobs) + " > /dev/null";
  return std::system(command.c_str());
}

TEST(DeterministicBuild, TwoRunsWriteIdenticalFiles) {
  const fs::path scratch = TEST_SCRATCH_DIR;
  const fs::path one = scratch / "first", two = scratch / "second";
  ASSERT_EQ(runTool(one, 1), 0);
  ASSERT_EQ(runTool(two, 6), 0);
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(one)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string first = contents(entry.path());
    ASSERT_TRUE(fs::exists(two / name));
    EXPECT_TRUE(first == contents(two / name));
    // The full build made the same file with every level and every core at work.
    EXPECT_TRUE(first == contents(assetPath(name)));
    ++compared;
  }
  EXPECT_GE(compared, 2 * 20 + 21 + 7);  // two levels, the interface pictures, sounds, plist, font
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace asset_test
