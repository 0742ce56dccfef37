// The soak: thousands of scene changes in one process — title, level selection, every level,
// restart, replay, next, Back and home — played through the game's own buttons. The heap in
// use must stay flat after the first hundred changes (resident memory within allocator
// slack), and the texture cache must hold no image that the running scene does not show,
// besides what is deliberately prefetched for the next scene (the following level's art
// while a level is played, the level selection's images while the title shows).
// Under the sanitizer build the same run (fewer changes) doubles as a leak check of full
// play-throughs: LeakSanitizer reports at exit.
//
// SOAK_CHANGES overrides the number of scene changes (valgrind runs use a few hundred);
// SOAK_TRACE prints the memory at every return to the title screen.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameChecks.h"
#include "PlayDriver.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "play/TrayArrangements.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/log.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/particles.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

namespace {

using reliability::layerOf;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Resident pages backed by files (the program's code and libraries, read-only data).
long residentFileBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0, shared = 0;
  statm >> pages >> resident >> shared;
  return shared * sysconf(_SC_PAGESIZE);
}

// Bytes the program holds on the heap (what it asked for and has not freed).
long heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
}

tk::Vec2 centre(const tk::Node* node) {
  const tk::Rect box = node->boundingBox();
  const tk::Vec2 mid{box.midX(), box.midY()};
  return node->parent() ? node->parent()->convertToWorldSpace(mid) : mid;
}

// The cache names of every image that the scene's sprites and effects show.
void imagesShown(const tk::Node* node, std::set<std::string>& names) {
  tk::TextureCache& cache = node->director().textureCache();
  if (auto* sprite = dynamic_cast<const tk::Sprite*>(node); sprite && sprite->texture()) {
    const std::string name = cache.nameOf(sprite->texture());
    if (!name.empty()) names.insert(name);
  }
  if (auto* effect = dynamic_cast<const tk::ParticleSystem*>(node);
      effect && !effect->config().textureFileName.empty())
    names.insert(effect->config().textureFileName);
  for (const auto& child : node->children()) imagesShown(child.get(), names);
}

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    MUSIC = 1;
    IMG_CHANGE = 0;
    LOAD_ADD = 0;
    setTrayRandomSource([n = 0u]() mutable { return n++ * 7919u; });
    tk::testing::Harness::Options options;
    options.frame = {270, 480};
    harness_ = std::make_unique<tk::testing::Harness>(options);
    app_ = tk::Application::install(std::make_unique<GameApplication>());
    ASSERT_TRUE(harness_->launch());
  }
  void TearDown() override {
    harness_.reset();
    setTrayRandomSource({});
    MUSIC = 1;
    IMG_CHANGE = 0;
    LOAD_ADD = 0;
  }

  // One frame, then every invariant of the game.
  void frame(float dt = 1.0f / 30) {
    harness_->step(dt);
    const std::string failure = reliability::checkGame(harness_->director());
    if (!failure.empty() && failure_.empty())
      failure_ = "after " + std::to_string(changes_) + " changes: " + failure;
  }
  void wait(float seconds) {
    for (float t = 0; t < seconds && failure_.empty(); t += 0.25f) frame(0.25f);
  }
  void tap(const tk::Node* node) {
    if (node == nullptr) return note("nothing to tap");
    harness_->queueTouch(tk::TouchPhase::Began, 0, centre(node));
    frame();
    harness_->queueTouch(tk::TouchPhase::Ended, 0, centre(node));
    frame();
  }
  void note(const std::string& what) {
    if (failure_.empty()) failure_ = "after " + std::to_string(changes_) + " changes: " + what;
  }

  // Taps `node` and waits for the scene change it starts; checks the new scene's screen.
  void change(const tk::Node* node, reliability::Screen expected) {
    const tk::Scene* before = harness_->runningScene();
    tap(node);
    for (int i = 0; i < 12 && failure_.empty(); ++i) {
      frame(0.25f);
      if (harness_->runningScene() != before && harness_->director().nextScene() == nullptr) break;
    }
    if (harness_->runningScene() == before ||
        reliability::screenOf(harness_->runningScene()) != expected)
      return note(std::string("no change to the ") + reliability::screenName(expected) + " screen");
    ++changes_;
    afterChange();
  }

  void back(reliability::Screen expected) {
    const tk::Scene* before = harness_->runningScene();
    harness_->queueKey(tk::KEY_BACK, false);
    for (int i = 0; i < 12 && failure_.empty(); ++i) {
      frame(0.25f);
      if (harness_->runningScene() != before && harness_->director().nextScene() == nullptr) break;
    }
    if (reliability::screenOf(harness_->runningScene()) != expected)
      return note("Back did not leave the play scene");
    ++changes_;
    afterChange();
  }

  void afterChange() {
    // The harness records every log line and audio call; the game's own memory is measured.
    harness_->clearLog();
    harness_->clearAudio();
    tk::TextureCache& cache = harness_->director().textureCache();
    const reliability::Screen screen = reliability::screenOf(harness_->runningScene());
    std::set<std::string> shown;
    imagesShown(harness_->runningScene(), shown);
    const std::vector<std::string> prefetched = cache.prefetched();
    std::set<std::string> kept = shown;
    for (const std::string& name : prefetched)
      if (cache.contains(name)) kept.insert(name);
    if (cache.count() > kept.size())
      note("texture cache holds " + std::to_string(cache.count()) + " images, the " +
           reliability::screenName(screen) + " screen shows " + std::to_string(shown.size()) +
           " and " + std::to_string(prefetched.size()) + " are prefetched");
    const std::vector<std::string> expected = prefetchFor(screen);
    if (std::set<std::string>(prefetched.begin(), prefetched.end()) !=
        std::set<std::string>(expected.begin(), expected.end()))
      note(std::string("the ") + reliability::screenName(screen) + " screen prefetched " +
           std::to_string(prefetched.size()) + " images, not the " +
           std::to_string(expected.size()) + " of its likeliest next scene");
    // Memory is sampled at the same point of every cycle (back on the title screen), with the
    // allocator's free pages handed back first, so that what is compared is what is held.
    if (reliability::screenOf(harness_->runningScene()) == reliability::Screen::Title) {
      malloc_trim(0);
      residentEnd_ = residentBytes();
      heapEnd_ = heapInUse();
      if (changes_ >= 100 && residentAfter100_ == 0) {
        residentAfter100_ = residentEnd_;
        heapAfter100_ = heapEnd_;
      }
      if (std::getenv("SOAK_TRACE"))
        std::printf(
            "soak: %d changes, resident %.2f MB (%.2f MB file-backed), heap in use %.2f MB\n",
            changes_, residentEnd_ / 1048576.0, residentFileBytes() / 1048576.0,
            heapEnd_ / 1048576.0);
    }
  }

  // Reads the play scene; the soak makes its own moves, checking every frame.
  PlayDriver play() const { return PlayDriver(*harness_, {}); }

  // What the screen prefetches once its own images are in: on the title the level selection's
  // images, on the level selection the play scene's controls, while a level is played the
  // level-complete popup's images and then level n + 1's art (n < 24) or the title's images.
  std::vector<std::string> prefetchFor(reliability::Screen screen) const {
    if (screen == reliability::Screen::Title) return LevelScreen::imageFiles();
    if (screen == reliability::Screen::LevelSelection) return LevelScene1::controlImageFiles();
    if (screen != reliability::Screen::Play) return {};
    std::vector<std::string> ahead{"popup_bg.png", "level-complete.png", "next2_btn.png",
                                   "Refresh.png"};
    if (IMG_CHANGE >= 24) {
      for (const std::string& name : HelloWorld::imageFiles()) ahead.push_back(name);
      return ahead;
    }
    const int level = IMG_CHANGE + 1;
    ahead.push_back("L" + std::to_string(level) + "_bg.png");
    for (const char* part : {"small", "big"})
      for (int k = 1; k <= 9; ++k)
        ahead.push_back(tk::format("L%d_puzzle_%s_parts_%02d.png", level, part, k));
    return ahead;
  }

  void solve() {
    const PlayDriver p = play();
    if (p.scene() == nullptr) return note("no play scene to solve");
    for (int n = 1; n <= 9 && failure_.empty(); ++n) {
      const tk::Vec2 to = p.boardPoint(n);
      harness_->queueTouch(tk::TouchPhase::Began, 0, centre(p.smallPart(n)));
      frame();
      harness_->queueTouch(tk::TouchPhase::Moved, 0, to);
      frame();
      harness_->queueTouch(tk::TouchPhase::Ended, 0, to);
      frame();
      if (!p.placed(n)) return note("piece " + std::to_string(n) + " was not placed");
    }
    wait(1.0f);
    if (p.popup().title == nullptr || p.popup().title->fileName() != "level-complete.png")
      note("no level-complete popup");
  }

  // Title -> level selection -> level k -> restart -> replay -> next -> Back or home.
  void cycle(int level, bool viaBack) {
    const HelloWorld* title = layerOf<HelloWorld>(harness_->runningScene());
    if (title == nullptr) return note("not on the title screen");
    change(title->playButton, reliability::Screen::LevelSelection);
    if (!failure_.empty()) return;
    LevelScreen* levels = layerOf<LevelScreen>(harness_->runningScene());
    for (int page = 1; page < (level - 1) / 6 + 1; ++page) {
      tap(levels->nextButton);
      wait(0.3f);
    }
    change(levels->levelThumbnails[level - 1], reliability::Screen::Play);
    if (failure_.empty() && IMG_CHANGE != level)
      note("thumbnail " + std::to_string(level) + " started level " + std::to_string(IMG_CHANGE));
    if (!failure_.empty()) return;
    change(play().control(PlayDriver::Control::Restart), reliability::Screen::Play);
    if (!failure_.empty()) return;
    solve();
    if (!failure_.empty()) return;
    change(play().popup().second, reliability::Screen::Play);
    if (!failure_.empty()) return;
    solve();
    if (!failure_.empty()) return;
    if (level < 24) {
      change(play().popup().button, reliability::Screen::Play);
      if (failure_.empty() && IMG_CHANGE != level + 1)
        note("next did not lead to level " + std::to_string(level + 1));
      if (!failure_.empty()) return;
    } else {
      // The last level: next leads to the level selection, and its home to the title.
      change(play().popup().button, reliability::Screen::LevelSelection);
      if (!failure_.empty()) return;
      change(layerOf<LevelScreen>(harness_->runningScene())->homeButton,
             reliability::Screen::Title);
      return;
    }
    if (viaBack) {
      back(reliability::Screen::LevelSelection);
      if (!failure_.empty()) return;
      change(layerOf<LevelScreen>(harness_->runningScene())->homeButton,
             reliability::Screen::Title);
    } else {
      change(play().control(PlayDriver::Control::Home), reliability::Screen::Title);
    }
  }

  int changesWanted(int plain, int sanitized) const {
    if (const char* s = std::getenv("SOAK_CHANGES")) return std::atoi(s);
    return kSanitized ? sanitized : plain;
  }

  std::unique_ptr<tk::testing::Harness> harness_;
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
  int changes_ = 0;
  long residentAfter100_ = 0, heapAfter100_ = 0;  // first title-screen sample after 100 changes
  long residentEnd_ = 0, heapEnd_ = 0;            // the last one
  std::string failure_;
};

TEST_F(Soak, SceneChangesKeepMemoryAndTexturesBounded) {
  const int wanted = changesWanted(10000, 1000);
  harness_->step();
  for (int k = 0; changes_ < wanted && failure_.empty(); ++k) cycle(k % 24 + 1, k % 2 == 0);
  ASSERT_EQ(failure_, "");
  std::printf(
      "soak: %d scene changes; resident %.2f MB after the first 100, %.2f MB at the end; heap in "
      "use "
      "%.2f MB, then %.2f MB\n",
      changes_, residentAfter100_ / 1048576.0, residentEnd_ / 1048576.0, heapAfter100_ / 1048576.0,
      heapEnd_ / 1048576.0);
  // Sanitizers keep freed memory in quarantine; the bound is for the plain build and a run
  // long enough to show a trend.
  // What the program holds must not grow. Resident memory creeps by allocator slack (about
  // 1.5 MB over the first thousand changes with the heap in use flat, a few hundred kB over
  // every thousand after that), so its bound is looser: it catches memory held outside malloc.
  if (!kSanitized && changes_ >= 1000) {
    EXPECT_LE(heapEnd_ - heapAfter100_, 1L << 20)
        << "heap in use grew by " << (heapEnd_ - heapAfter100_) / 1024 << " kB";
    EXPECT_LE(residentEnd_ - residentAfter100_, 4L << 20)
        << "resident memory grew by " << (residentEnd_ - residentAfter100_) / 1024 << " kB";
  }
}

}  // namespace
