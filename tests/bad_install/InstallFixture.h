// A copy of the built asset folder with one file damaged (missing, empty, cut in half,
// overwritten with random bytes or with another picture), and a scripted level-1 play-through of
// the game on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "toolkit/testing/harness.h"

namespace tk {
class Node;
}

namespace reliability {

// OtherFormat replaces the file with a small, sound picture of another format (a GIF);
// ChunkPastEnd with a small PNG whose tRNS chunk claims more bytes than the file holds (the
// file that once hung libpng); Oversized with a sound PNG of 8000 x 8000 pixels, more than the
// game can need.
enum class Damage { Missing, Empty, Truncated, RandomBytes, OtherFormat, ChunkPastEnd, Oversized };
const char* damageName(Damage damage);

// A temporary asset folder: links to every built asset, `file` (or each of `files`) replaced
// by its damaged form.
class DamagedInstall {
 public:
  DamagedInstall(const std::string& file, Damage damage, std::uint32_t seed = 7);
  DamagedInstall(const std::vector<std::string>& files, Damage damage, std::uint32_t seed = 7);
  ~DamagedInstall();
  DamagedInstall(const DamagedInstall&) = delete;
  DamagedInstall& operator=(const DamagedInstall&) = delete;
  const std::filesystem::path& root() const { return root_; }

 private:
  void damageOne(const std::filesystem::path& built, const std::string& file, Damage damage,
                 std::uint32_t seed);
  std::filesystem::path root_;
};

// The game launched on an asset folder, driven the way a child plays level 1.
class ScriptedGame {
 public:
  explicit ScriptedGame(const std::string& assetRoot = "", bool mixer = true);
  ~ScriptedGame();

  tk::testing::Harness& harness() { return *harness_; }
  // Title, Play, level 1, all nine pieces onto the board, the level-complete popup. Returns
  // "" when the popup opened; otherwise where the play-through stopped. The game's
  // invariants are checked after every frame.
  std::string playLevelOne();
  // Launches the game and taps its way from the title to the thumbnail of `level`, and lets
  // the tap's fade run. Returns "" or where it stopped.
  std::string tapLevel(int level);
  // All nine pieces of the running play scene onto the board, the level-complete popup.
  std::string solveLevel();
  std::string wait(float seconds);
  std::string tapNode(const tk::Node* node);

 private:
  std::string frame(float dt = 1.0f / 60);
  std::unique_ptr<tk::testing::Harness> harness_;
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
};

}  // namespace reliability
