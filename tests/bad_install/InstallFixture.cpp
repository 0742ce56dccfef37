/*
 * Makes a temporary asset folder with chosen files damaged, and plays the game on an asset folder
 * through queued touches. Each step of the play-through ends in frame(), which advances the
 * harness once and runs checkGame. An empty string means success; the first non-empty one is
 * handed straight up through the callers. The game is launched in tapLevel, so solveLevel needs a
 * play scene that is already running. MUSIC, IMG_CHANGE and LOAD_ADD are globals shared with the
 * game, so they are set anew at both ends of a ScriptedGame's life.
 */
#include "InstallFixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <vector>

#include "GameChecks.h"
#include "PlayDriver.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"

namespace fs = std::filesystem;

namespace reliability {
namespace {

// A file that cannot be opened comes back as an empty vector, not as an error.
std::vector<char> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::vector<char>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The box is in the parent's coordinates, so the parent converts its middle to world space, where
// touches are queued. A node without a parent is taken to be in world space already.
tk::Vec2 centre(const tk::Node* node) {
  const tk::Rect box = node->boundingBox();
  const tk::Vec2 mid{box.midX(), box.midY()};
  return node->parent() ? node->parent()->convertToWorldSpace(mid) : mid;
}

// A finger finds a piece by what it covers: a piece must be at least a fingertip wide and
// high, and is taken up away from its centre, a quarter of the way in from a corner.
constexpr float kFingertip = 30;

// A box at (10, 20) of 40 x 60 is gripped at (20, 35), then converted to world space. A side of
// exactly 30 passes; anything less gives nullopt. The size is judged in the parent's coordinates,
// before conversion.
std::optional<tk::Vec2> grip(const tk::Node* node) {
  const tk::Rect box = node->boundingBox();
  if (box.size.width < kFingertip || box.size.height < kFingertip) return std::nullopt;
  const tk::Vec2 at{box.minX() + box.size.width / 4, box.minY() + box.size.height / 4};
  return node->parent() ? node->parent()->convertToWorldSpace(at) : at;
}

}  // namespace

const char* damageName(Damage damage) {
  switch (damage) {
    case Damage::Missing:
      return "missing";
    case Damage::Empty:
      return "empty";
    case Damage::Truncated:
      return "truncated";
    case Damage::RandomBytes:
      return "random";
    case Damage::OtherFormat:
      return "other_format";
    case Damage::ChunkPastEnd:
      return "chunk_past_end";
    case Damage::Oversized:
      return "oversized";
  }
  // Reached only by a value outside the enumeration. With no default case, a compiler that checks
  // switches can point out a damage that has no name yet.
  return "?";
}

DamagedInstall::DamagedInstall(const std::string& file, Damage damage, std::uint32_t seed)
    : DamagedInstall(std::vector<std::string>{file}, damage, seed) {}

DamagedInstall::DamagedInstall(const std::vector<std::string>& files, Damage damage,
                               std::uint32_t seed) {
  // The process id keeps apart test programs running side by side, and the serial keeps apart
  // installs within one program.
  static int serial = 0;
  const fs::path built = tk::testing::buildAssetRoot();
  root_ = fs::temp_directory_path() /
          ("ninepiece-bad-install-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  // A folder left behind by an earlier process with the same id would otherwise make
  // create_symlink fail on names that exist.
  fs::remove_all(root_);
  fs::create_directories(root_);
  // Only the top level is walked, so a subfolder becomes a single link. The files to damage get no
  // link: writing through one would overwrite the built asset itself. The target is made absolute
  // because a relative one would be resolved from the temporary folder.
  for (const auto& entry : fs::directory_iterator(built))
    if (std::find(files.begin(), files.end(), entry.path().filename()) == files.end())
      fs::create_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
  for (const std::string& file : files) damageOne(built, file, damage, seed);
}

void DamagedInstall::damageOne(const fs::path& built, const std::string& file, Damage damage,
                               std::uint32_t seed) {
  const std::vector<char> original = readAll(built / file);
  switch (damage) {
    case Damage::Missing:
      // The constructor made no link for this name, so writing nothing leaves it absent.
      break;
    case Damage::Empty:
      writeAll(root_ / file, {});
      break;
    case Damage::Truncated:
      // The half is rounded down: 5 bytes leave 2, and 1 byte leaves an empty file.
      writeAll(root_ / file,
               std::vector<char>(original.begin(), original.begin() + original.size() / 2));
      break;
    case Damage::RandomBytes: {
      // The same seed gives the same bytes on each run, so a failure can be repeated. The length
      // stays that of the original.
      std::mt19937 random(seed);
      std::vector<char> noise(original.size());
      for (char& c : noise) c = static_cast<char>(random() & 0xff);
      writeAll(root_ / file, noise);
      break;
    }
    case Damage::OtherFormat: {
      // A 1 x 1 GIF.
      static const unsigned char gif[] = {
          0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00,
          0x00, 0xff, 0xff, 0xff, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
          0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
      writeAll(root_ / file, std::vector<char>(std::begin(gif), std::end(gif)));
      break;
    }
    case Damage::ChunkPastEnd:
      writeAll(root_ / file, readAll(CHUNK_PAST_END_PNG));
      break;
    case Damage::Oversized:
      writeAll(root_ / file, readAll(OVERSIZED_PNG));
      break;
  }
}

DamagedInstall::~DamagedInstall() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  // remove_all deletes the links themselves and does not follow them into the built assets.
  fs::remove_all(root_, ignored);
}

ScriptedGame::ScriptedGame(const std::string& assetRoot, bool mixer) {
  MUSIC = 1;
  IMG_CHANGE = 0;
  LOAD_ADD = 0;
  tk::testing::Harness::Options options;
  options.frame = {270, 480};
  options.assetRoot = assetRoot;
  options.mixer = mixer;
  harness_ = std::make_unique<tk::testing::Harness>(options);
  app_ = tk::Application::install(std::make_unique<GameApplication>());
}

ScriptedGame::~ScriptedGame() {
  // The game goes first, so that whatever it writes to the globals while being torn down is
  // overwritten before the next test.
  harness_.reset();
  MUSIC = 1;
  IMG_CHANGE = 0;
  LOAD_ADD = 0;
}

std::string ScriptedGame::frame(float dt) {
  harness_->step(dt);
  const std::string failure = checkGame(harness_->director());
  return failure.empty() ? "" : "after " + std::to_string(harness_->now()) + " s: " + failure;
}

std::string ScriptedGame::wait(float seconds) {
  // Steps of 0.05 s are coarser than frame()'s default of 1/60 s: one second takes about 20
  // checked frames. Zero seconds run none.
  for (float t = 0; t < seconds; t += 0.05f)
    if (std::string f = frame(0.05f); !f.empty()) return f;
  return "";
}

std::string ScriptedGame::tapNode(const tk::Node* node) {
  if (node == nullptr) return "nothing to tap";
  harness_->queueTouch(tk::TouchPhase::Began, 0, centre(node));
  if (std::string f = frame(); !f.empty()) return f;
  // Press and release fall in separate frames. The centre is worked out again because the node may
  // have moved in between, so the node has to outlive the first frame.
  harness_->queueTouch(tk::TouchPhase::Ended, 0, centre(node));
  return frame();
}

std::string ScriptedGame::tapLevel(int level) {
  if (!harness_->launch()) return "launch failed";
  if (std::string f = wait(1.5f); !f.empty()) return f;
  const HelloWorld* title = layerOf<HelloWorld>(harness_->runningScene());
  if (title == nullptr) return "no title screen";
  if (std::string f = tapNode(title->playButton); !f.empty()) return f;
  if (std::string f = wait(1.0f); !f.empty()) return f;
  const LevelScreen* levels = layerOf<LevelScreen>(harness_->runningScene());
  if (levels == nullptr) return "Play did not lead to level selection";
  // Levels count from 1, thumbnails from 0. With nine levels to a page, say, level 9 gives page 1
  // and no tap, while level 10 gives (10 - 1) / 9 + 1 = 2 and one tap on Next.
  for (int page = 1; page < (level - 1) / LevelScreen::LEVELS_PER_PAGE + 1; ++page)
    if (std::string f = tapNode(levels->nextButton); !f.empty()) return f;
  if (std::string f = tapNode(levels->levelThumbnails[level - 1]); !f.empty()) return f;
  return wait(1.0f);
}

std::string ScriptedGame::playLevelOne() {
  if (std::string f = tapLevel(1); !f.empty()) return f;
  // tapLevel returns "" even when the thumbnail opened nothing, so the scene and the level number
  // are checked here.
  if (layerOf<LevelScene1>(harness_->runningScene()) == nullptr || IMG_CHANGE != 1)
    return "the level-1 thumbnail did not start level 1";
  return solveLevel();
}

std::string ScriptedGame::solveLevel() {
  // Read only: every move here is followed by a frame that checks the game.
  const PlayDriver play(*harness_, {});
  if (play.scene() == nullptr) return "no play scene";
  for (int n = 1; n <= 9; ++n) {
    // The grip is read just before each pick-up, so it follows any change the earlier pieces made
    // to the tray.
    const std::optional<tk::Vec2> held = grip(play.smallPart(n));
    if (!held) return "piece " + std::to_string(n) + " is too small in the tray to pick up";
    const tk::Vec2 from = *held;
    const tk::Vec2 to = play.boardPoint(n);
    harness_->queueTouch(tk::TouchPhase::Began, 0, from);
    if (std::string f = frame(); !f.empty()) return f;
    // Four moves, at a quarter, a half, three quarters and the whole way: from x = 40 to x = 200
    // the finger passes 80, 120, 160 and 200. The last move is already at the release point.
    for (int k = 1; k <= 4; ++k) {
      const float t = static_cast<float>(k) / 4;
      harness_->queueTouch(tk::TouchPhase::Moved, 0,
                           {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      if (std::string f = frame(); !f.empty()) return f;
    }
    harness_->queueTouch(tk::TouchPhase::Ended, 0, to);
    if (std::string f = frame(); !f.empty()) return f;
    if (!play.placed(n)) return "piece " + std::to_string(n) + " did not go onto the board";
  }
  // The popup is looked for only after this wait, which gives it time to open.
  if (std::string f = wait(1.2f); !f.empty()) return f;
  if (play.popup().title == nullptr || play.popup().title->fileName() != "level-complete.png")
    return "no level-complete popup after the ninth piece";
  return "";
}

}  // namespace reliability
