#include "toolkit/testing/harness.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "toolkit/application.h"
#include "toolkit/director.h"
#include "toolkit/events.h"
#include "toolkit/files.h"
#include "toolkit/log.h"
#include "toolkit/scene.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/testing/recording_audio.h"
#include "toolkit/view.h"

#ifndef NINEPIECE_ASSET_DIR
#define NINEPIECE_ASSET_DIR ""
#endif

namespace tk::testing {
namespace {

bool harnessExists = false;

struct QueuedInput {
  bool isKey = false;
  TouchPhase phase = TouchPhase::Began;
  int id = 0;
  Vec2 view;
  int key = 0;
  bool pressed = false;
};

}  // namespace

struct Harness::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* software = nullptr;
  std::unique_ptr<sdl::SdlRenderer> renderer;
  std::vector<QueuedInput> queued;

  explicit Impl(Size frame) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, int(frame.width), int(frame.height), 32, SDL_PIXELFORMAT_RGBA32);
    software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!software) {
      std::fprintf(stderr, "harness: no software renderer for %gx%g (%s)\n", frame.width, frame.height, SDL_GetError());
      std::abort();
    }
    renderer = std::make_unique<sdl::SdlRenderer>(software, sdl::SdlRenderer::Mode::Lazy, surface);
  }
  ~Impl() {
    renderer.reset();
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
  }
};

std::string buildAssetRoot() { return NINEPIECE_ASSET_DIR; }

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
  if (harnessExists) {
    std::fprintf(stderr, "harness: only one Harness may exist at a time\n");
    std::abort();
  }
  harnessExists = true;
  tk::setLogSink([this](const std::string& line) { log_.push_back(line); });
  tk::setLogToStderr(options_.echoLog);

  Director::reset();
  Director& director = Director::instance();
  tk::setAssetRoot(options_.assetRoot.empty() ? buildAssetRoot() : options_.assetRoot);
  View::setDefaultFrameSize(options_.frame);
  impl_ = std::make_unique<Impl>(options_.frame);
  director.setRenderer(impl_->renderer.get());
  director.textureCache().setRenderer(impl_->renderer.get());
  // Tests never reach a sound card; CTest also sets the driver, which takes precedence.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // The device's close in a long background goes by the wall clock, which the harness's
  // virtual time does not move: here a suspended device stays open, so that no test's log
  // depends on how fast the machine runs it (the close has tests of its own).
  constexpr auto kNeverInATest = std::chrono::hours(24);
  director.setAudio(std::make_unique<RecordingAudioPlayer>(
      &audio_, options_.mixer ? sdl::makeSdlAudioPlayer(kNeverInATest) : makeSilentAudioPlayer()));
  if (options_.createView) director.setView(View::create("Ninepiece"));
}

Harness::~Harness() {
  Director::reset();
  Director::instance().setRenderer(nullptr);
  Director::instance().textureCache().setRenderer(nullptr);
  Application::destroyInstance();
  impl_.reset();
  tk::setLogSink({});
  tk::setLogToStderr(true);
  harnessExists = false;
}

bool Harness::launch() {
  Application* app = Application::instance();
  if (!app) {
    tk::log("harness: no application is registered");
    return false;
  }
  app->initSurfaceAttributes();
  Director& director = Director::instance();
  if (options_.createView && !director.view()) director.setView(View::create("Ninepiece"));
  return app->applicationDidFinishLaunching();
}

// --- time ---

void Harness::step(float dt) {
  deliverQueued();
  Director::instance().mainLoop(dt);
  now_ += dt;
}

float Harness::nextFrameSeconds() {
  const float frame = pattern_.empty() ? 1.0f / 60 : pattern_[patternIndex_++ % pattern_.size()];
  return frame > 0 ? frame : 1.0f / 60;
}

void Harness::advance(float seconds) {
  double remaining = seconds;
  while (remaining > 1e-7) {
    float frame = nextFrameSeconds();
    if (frame > remaining) frame = float(remaining);
    step(frame);
    remaining -= frame;
  }
}

void Harness::setFramePattern(std::vector<float> frameSeconds) {
  pattern_ = std::move(frameSeconds);
  patternIndex_ = 0;
}

// --- input ---

Vec2 Harness::toView(Vec2 world) const {
  return {world.x, Director::instance().visibleSize().height - world.y};
}

void Harness::queueTouch(int phase, int id, Vec2 world) {
  QueuedInput in;
  in.phase = TouchPhase(phase);
  in.id = id;
  in.view = toView(world);
  impl_->queued.push_back(in);
}

void Harness::queueKey(int code, bool pressed) {
  QueuedInput in;
  in.isKey = true;
  in.key = code;
  in.pressed = pressed;
  impl_->queued.push_back(in);
}

void Harness::deliverQueued() {
  auto queued = std::move(impl_->queued);
  impl_->queued.clear();
  EventDispatcher& events = Director::instance().eventDispatcher();
  for (const QueuedInput& in : queued) {
    if (in.isKey) events.dispatchKey(in.key, in.pressed);
    else events.dispatchTouch(in.phase, in.id, in.view);
  }
}

void Harness::touchBegin(int id, Vec2 world) { queueTouch(0, id, world), step(nextFrameSeconds()); }
void Harness::touchMove(int id, Vec2 world) { queueTouch(1, id, world), step(nextFrameSeconds()); }
void Harness::touchEnd(int id, Vec2 world) { queueTouch(2, id, world), step(nextFrameSeconds()); }
void Harness::touchCancel(int id, Vec2 world) { queueTouch(3, id, world), step(nextFrameSeconds()); }

void Harness::tap(Vec2 world, int id) {
  touchBegin(id, world);
  touchEnd(id, world);
}

void Harness::drag(const std::vector<Vec2>& path, int id, int stepsBetween) {
  if (path.empty()) return;
  touchBegin(id, path.front());
  for (std::size_t i = 1; i < path.size(); ++i) {
    const Vec2 from = path[i - 1], to = path[i];
    for (int k = 1; k <= stepsBetween; ++k) {
      const float t = float(k) / float(stepsBetween + 1);
      touchMove(id, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchMove(id, to);
  }
  touchEnd(id, path.back());
}

void Harness::keyPress(int code) { queueKey(code, true), step(nextFrameSeconds()); }
void Harness::keyRelease(int code) { queueKey(code, false), step(nextFrameSeconds()); }

void Harness::enterBackground() {
  if (Application* app = Application::instance()) app->applicationDidEnterBackground();
  step(nextFrameSeconds());
}

void Harness::enterForeground() {
  if (Application* app = Application::instance()) app->applicationWillEnterForeground();
  step(nextFrameSeconds());
}

// --- what the game did ---

std::size_t Harness::logCount(const std::string& text) const {
  std::size_t n = 0;
  for (const auto& line : log_) n += line.find(text) != std::string::npos;
  return n;
}

// --- what the player sees ---

tk::Scene* Harness::runningScene() const { return Director::instance().runningScene(); }

tk::Renderer& Harness::renderer() { return *impl_->renderer; }

void Harness::ensureDrawn() {
  sdl::SdlRenderer& r = *impl_->renderer;
  if (r.framesDrawn() == 0) {
    Director& director = Director::instance();
    r.beginFrame(director.visibleSize());
    if (Scene* scene = director.runningScene()) scene->visit(r, Affine{}, 255);
    r.endFrame();
  }
  // Frames are only recorded while time steps; the pixels are drawn when somebody looks.
  r.flush();
  SDL_RenderFlush(impl_->software);
}

bool Harness::screenshot(const std::string& pngPath) {
  ensureDrawn();
  if (IMG_SavePNG(impl_->surface, pngPath.c_str()) != 0) {
    tk::log("harness: cannot write %s (%s)", pngPath.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

std::uint32_t Harness::pixel(int x, int y) {
  ensureDrawn();
  SDL_Surface* s = impl_->surface;
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  const Uint32 raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
  return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
}

}  // namespace tk::testing
