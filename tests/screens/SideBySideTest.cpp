// Two games in one process, each in a harness of its own, stepped a frame of one and then a
// frame of the other: each draws and plays exactly what it does when it runs alone, and the
// one left running goes on unchanged when the other ends. Each reads its own asset folder and
// reports its own missing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/testing/harness.h"

namespace {

using screens_test::kFrame;
using tk::testing::Harness;

template <class T>
T* layerOf(const Harness& h) {
  const tk::Scene* scene = h.runningScene();
  if (scene == nullptr) return nullptr;
  for (const auto& child : scene->children())
    if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
  return nullptr;
}

tk::Vec2 centreOf(const tk::Node& node) {
  const tk::Rect box = node.boundingBox();
  return node.parent()->convertToWorldSpace({box.midX(), box.midY()});
}

// A tap spread over two frames, so that every call of a script is one frame.
void tapOver(Harness& h, int frame, int at, const tk::Node* node) {
  if (node == nullptr) return;
  if (frame == at) h.queueTouch(tk::TouchPhase::Began, 0, centreOf(*node));
  if (frame == at + 1) h.queueTouch(tk::TouchPhase::Ended, 0, centreOf(*node));
}

// Before each of its frames, a script may queue input for it.
using Script = std::function<void(Harness&, int frame)>;

// Plays from the title into the level selection and turns a page there.
void toTheSecondPage(Harness& h, int frame) {
  if (auto* title = layerOf<HelloWorld>(h)) tapOver(h, frame, 40, title->playButton);
  if (auto* levels = layerOf<LevelScreen>(h)) tapOver(h, frame, 130, levels->nextButton);
}

// Stays on the title a while with a drag across it, then opens the level selection later.
void lingerOnTheTitle(Harness& h, int frame) {
  if (frame >= 20 && frame < 30)
    h.queueTouch(frame == 20 ? tk::TouchPhase::Began : tk::TouchPhase::Moved, 0,
                 {100.0f + 20.0f * float(frame - 20), 300});
  if (frame == 30) h.queueTouch(tk::TouchPhase::Ended, 0, {300, 300});
  if (auto* title = layerOf<HelloWorld>(h)) tapOver(h, frame, 95, title->playButton);
}

// One game under a harness: what it drew frame by frame (a sample of every frame's pixels)
// and the audio calls it made.
class Game {
 public:
  // `assetRoot`: empty for the build tree's asset folder.
  Game(tk::Size frame, Script script, const std::string& assetRoot = "")
      : script_(std::move(script)) {
    harness_ = std::make_unique<Harness>(
        Harness::Options{.frame = frame, .assetRoot = assetRoot, .mixer = false});
    tk::Application::install(std::make_unique<GameApplication>());
    EXPECT_TRUE(harness_->launch());
  }

  void frame() {
    script_(*harness_, frames_);
    harness_->step(kFrame);
    ++frames_;
    drawn_.push_back(digest());
  }

  void end() { harness_.reset(); }

  const std::vector<std::uint64_t>& drawn() const { return drawn_; }
  std::vector<tk::testing::AudioCall> audio() const { return harness_->audioCalls(); }
  const Harness& harness() const { return *harness_; }

 private:
  std::uint64_t digest() {
    std::uint64_t h = 1469598103934665603ull;
    const tk::Size size = harness_->frame();
    for (int y = 0; y < int(size.height); y += 6)
      for (int x = 0; x < int(size.width); x += 6)
        h = (h ^ harness_->pixel(x, y)) * 1099511628211ull;
    return h;
  }

  Script script_;
  std::unique_ptr<Harness> harness_;
  int frames_ = 0;
  std::vector<std::uint64_t> drawn_;
};

struct Solo {
  std::vector<std::uint64_t> drawn;
  std::vector<tk::testing::AudioCall> audio;
};

Solo runAlone(tk::Size frame, const Script& script, int frames) {
  Game game(frame, script);
  for (int i = 0; i < frames; ++i) game.frame();
  return {game.drawn(), game.audio()};
}

class SideBySideTest : public screens_test::ScreenTest {};

TEST_F(SideBySideTest, EachGameDrawsAndPlaysAsItDoesAloneAndOutlivesTheOther) {
  constexpr int kLonger = 220, kShorter = 160;
  const Solo phone = runAlone(screens_test::kPhone, toTheSecondPage, kLonger);
  const Solo tablet = runAlone(screens_test::kTablet, lingerOnTheTitle, kShorter);
  ASSERT_NE(phone.drawn, tablet.drawn);

  Game a(screens_test::kPhone, toTheSecondPage);
  auto b = std::make_unique<Game>(screens_test::kTablet, lingerOnTheTitle);
  for (int i = 0; i < kShorter; ++i) {
    a.frame();
    b->frame();
  }
  EXPECT_NE(layerOf<LevelScreen>(b->harness()), nullptr) << "the tablet's game left its title";
  EXPECT_EQ(b->drawn(), tablet.drawn) << "the tablet's game drew otherwise beside the phone's";
  EXPECT_EQ(b->audio(), tablet.audio);

  b.reset();  // the tablet's game ends while the phone's runs on
  for (int i = kShorter; i < kLonger; ++i) a.frame();
  const LevelScreen* levels = layerOf<LevelScreen>(a.harness());
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->pageNumber, 2) << "the phone's game turned its page";
  EXPECT_EQ(a.drawn(), phone.drawn) << "the phone's game drew otherwise beside the tablet's";
  EXPECT_EQ(a.audio(), phone.audio);
}

// The built asset folder as links in a temporary folder, less one file.
class FolderWithout {
 public:
  explicit FolderWithout(const std::string& file)
      : root_(std::filesystem::path(::testing::TempDir()) / ("ninepiece-without-" + file)) {
    namespace fs = std::filesystem;
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const auto& entry : fs::directory_iterator(tk::testing::buildAssetRoot()))
      if (entry.path().filename() != file)
        fs::create_symlink(entry.path(), root_ / entry.path().filename());
  }
  ~FolderWithout() { std::filesystem::remove_all(root_); }
  FolderWithout(const FolderWithout&) = delete;
  FolderWithout& operator=(const FolderWithout&) = delete;
  std::string root() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

long linesNaming(const Harness& h, const std::string& file) {
  const std::vector<std::string>& lines = h.logLines();
  return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.starts_with("missing or broken asset: ") && line.find(file) != std::string::npos;
  });
}

void idle(Harness&, int) {}

TEST_F(SideBySideTest, EachGameReadsItsOwnFolderAndReportsItsOwnMissingFiles) {
  constexpr int kFrames = 10;
  const Solo alone = runAlone(screens_test::kPhone, idle, kFrames);
  const FolderWithout noTitle("tittle.png");

  // The log goes to the harness made last: the one without the title's picture.
  Game whole(screens_test::kPhone, idle);
  Game missing(screens_test::kPhone, idle, noTitle.root());
  for (int i = 0; i < kFrames; ++i) {
    whole.frame();
    missing.frame();
  }
  EXPECT_EQ(whole.drawn(), alone.drawn) << "the whole game read the other's folder";
  EXPECT_NE(missing.drawn(), alone.drawn) << "the other game read the whole folder";
  EXPECT_EQ(linesNaming(missing.harness(), "tittle.png"), 1);

  // A second game on the same folder has a report set of its own: the file is reported again.
  Game again(screens_test::kPhone, idle, noTitle.root());
  for (int i = 0; i < kFrames; ++i) {
    missing.frame();
    again.frame();
  }
  EXPECT_EQ(again.drawn(), std::vector(missing.drawn().begin(), missing.drawn().begin() + kFrames));
  EXPECT_EQ(linesNaming(again.harness(), "tittle.png"), 1);
}

}  // namespace
