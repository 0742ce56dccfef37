/*
 * Builds the game's application and view on a headless harness and steps them frame by frame. The
 * game's global switches are reset when a fixture is made and when it goes, so one test's settings
 * do not reach the next. A level must be started before anything reads the play layer. Touches are
 * queued, then delivered by the next frame of the current pattern.
 */
#include "PlayFixture.h"

#include <algorithm>

#include "app/GameState.h"
#include "play/TrayArrangements.h"
#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/core/view.h"

namespace {

// An empty source takes away any test draw set through fixTray() or directly.
void resetGameState() {
  MUSIC = 1;
  IMG_CHANGE = 0;
  LOAD_ADD = 0;
  NO_CLOCK = false;
  setTrayRandomSource({});
}

}  // namespace

const FramePattern& steadyFrames() {
  static const FramePattern pattern{"steady60fps", {1.0f / 60}};
  return pattern;
}

const FramePattern& irregularFrames() {
  static const FramePattern pattern{"irregular5and45ms", {0.005f, 0.045f}};
  return pattern;
}

// The harness comes first, because the view is handed to its director.
PlayFixture::PlayFixture(const Device& device) : pattern_(steadyFrames().frames) {
  resetGameState();
  tk::testing::Harness::Options options;
  options.frame = device.frame;
  harness_ = std::make_unique<tk::testing::Harness>(options);
  app_ = tk::Application::install(std::make_unique<GameApplication>());
  auto view = std::make_unique<tk::View>("Ninepiece", device.frame);
  view->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, tk::ResolutionPolicy::FixedHeight);
  harness().director().setView(std::move(view));
}

PlayFixture::~PlayFixture() {
  // Ends the harness before the globals change; left to the member's own destruction, it would go
  // after the reset.
  harness_.reset();
  resetGameState();
}

void PlayFixture::fixTray(std::uint32_t r) {
  setTrayRandomSource([r] { return r; });
}

LevelScene1* PlayFixture::startLevel(int level) {
  // Set before the scene is created, since the build picks its art from it.
  IMG_CHANGE = level;
  harness().director().runWithScene(LevelScene1::createScene(harness().director()));
  return play();
}

tk::Node* PlayFixture::firstLayer() const {
  tk::Scene* scene = harness_->runningScene();
  if (scene == nullptr || scene->children().empty()) return nullptr;
  return scene->children().front().get();
}

LevelScene1* PlayFixture::play() const { return running<LevelScene1>(); }

void PlayFixture::setPattern(const FramePattern& pattern) {
  pattern_ = pattern.frames;
  // Starts the new pattern at its first frame; the old index could lie past the end of a shorter
  // one.
  patternIndex_ = 0;
  harness_->setFramePattern(pattern.frames);
}

void PlayFixture::frame() {
  harness_->step(pattern_[patternIndex_]);
  patternIndex_ = (patternIndex_ + 1) % pattern_.size();
}

void PlayFixture::run(double seconds) {
  // The small slack keeps rounding from adding a frame: 0.05 s of the irregular pattern is 5 + 45
  // ms, two frames.
  const double end = harness_->now() + seconds - 1e-6;
  while (harness_->now() < end) frame();
}

double PlayFixture::runUntil(const std::function<bool()>& done, double limit) {
  const double end = harness_->now() + limit;
  // The condition is tested before the time limit, so one that already holds returns at once
  // without a frame.
  while (!done()) {
    if (harness_->now() > end) return -1;
    frame();
  }
  return harness_->now();
}

void PlayFixture::finishSceneChange() {
  // Half a second of fade plus two of the longest frames: about 0.53 s steady, 0.59 s irregular.
  run(0.5 + 2 * maxFrame());
  frame();
}

double PlayFixture::maxFrame() const { return *std::max_element(pattern_.begin(), pattern_.end()); }

PlayDriver PlayFixture::driver() {
  // The callback keeps a pointer to this fixture, so the driver must not outlive it.
  return PlayDriver(*harness_, [this](tk::TouchPhase phase, tk::Vec2 at) { touch(phase, at); });
}

void PlayFixture::touch(tk::TouchPhase phase, tk::Vec2 at) {
  harness_->queueTouch(phase, 0, at);
  frame();
}

// Looks at direct children only and counts hidden ones too; a play scene must be running.
int PlayFixture::countImages(const std::string& file) const {
  int count = 0;
  for (const auto& child : play()->children()) {
    if (auto* sprite = dynamic_cast<const tk::Sprite*>(child.get());
        sprite && sprite->fileName() == file)
      ++count;
  }
  return count;
}

std::vector<tk::testing::AudioCall> PlayFixture::audioSince(std::size_t mark) const {
  const auto& calls = harness_->audioCalls();
  // A mark beyond the end, as after the list was cleared, gives an empty result.
  return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(mark, calls.size())), calls.end()};
}

tk::testing::AudioCall effect(const std::string& file) {
  return {"playEffect", file, false, 1.0f, 0.0f, 1.0f};
}

tk::testing::AudioCall call(const std::string& op) { return {op, "", false, 0, 0, 0}; }

namespace tk::testing {
// Lives in AudioCall's namespace so that GoogleTest finds it by argument lookup.
void PrintTo(const AudioCall& call, std::ostream* out) {
  *out << call.op << "(" << call.file << ", loop " << call.loop << ", " << call.pitch << ", "
       << call.pan << ", " << call.gain << ")";
}
}  // namespace tk::testing
