#include "toolkit/testing/harness.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <optional>

#include "toolkit/core/application.h"
#include "toolkit/core/director.h"
#include "toolkit/core/events.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/view.h"
#include "toolkit/sdl/frame_loop.h"
#include "toolkit/sdl/input.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/testing/recording_audio.h"

#ifndef HARNESS_ASSET_DIR
#define HARNESS_ASSET_DIR ""
#endif

namespace tk::testing {
namespace {

// The fingers of the harness's touch screen (any device but SDL's mouse-made one).
constexpr SDL_TouchID kTouchDevice = 1;

// One input as it waits for the loop: an SDL event, or a finger the system takes away.
struct QueuedInput {
  SDL_Event event{};
  bool cancel = false;
};

// The harness's clock, waits and events: time moves only when the loop waits or a test steps
// a frame, and a wait never outlasts the slice of time the test asked the loop to run.
class HarnessHost : public sdl::FrameHost {
 public:
  HarnessHost(double& now, std::function<void(const QueuedInput&)> cancel)
      : now_(now), cancel_(std::move(cancel)) {}
  double now() override { return now_; }
  bool poll(SDL_Event& event) override {
    while (!queued.empty()) {
      const QueuedInput in = queued.front();
      queued.pop_front();
      if (!in.cancel) return event = in.event, true;
      cancel_(in);
    }
    return false;
  }
  void waitForEvent(double deadline) override {
    if (queued.empty()) moveTo(deadline);
  }
  void sleepUntil(double deadline) override { moveTo(deadline); }
  bool ended() override { return now_ >= end; }

  std::deque<QueuedInput> queued;
  double end = -std::numeric_limits<double>::infinity();

 private:
  void moveTo(double deadline) { now_ = std::max(now_, std::min(deadline, end)); }
  double& now_;
  std::function<void(const QueuedInput&)> cancel_;
};

}  // namespace

struct Harness::Impl {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* software = nullptr;
  std::unique_ptr<sdl::SdlRenderer> renderer;
  // The harness's own director, and the application it runs once launched.
  std::unique_ptr<Director> director = std::make_unique<Director>();
  std::unique_ptr<Application> application;
  // The translator maps touches to the director's view, or to this one while there is none.
  View fallbackView;
  sdl::InputTranslator input;
  HarnessHost host;
  std::unique_ptr<sdl::FrameLoop> loop;

  Impl(Size frame, double& now)
      : fallbackView("harness", frame),
        input(fallbackView, frame),
        host(now, [this](const QueuedInput& in) { cancel(in); }) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, int(frame.width), int(frame.height), 32,
                                             SDL_PIXELFORMAT_RGBA32);
    software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!software) {
      std::fprintf(stderr, "harness: no software renderer for %gx%g (%s)\n", frame.width,
                   frame.height, SDL_GetError());
      std::abort();
    }
    renderer = std::make_unique<sdl::SdlRenderer>(software, sdl::SdlRenderer::Mode::Lazy, surface);
  }
  ~Impl() {
    loop.reset();
    // The director's scenes and textures go while the renderer they were made with exists.
    director.reset();
    application.reset();
    renderer.reset();
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
  }

  // The loop of the harness's application, following the director's view.
  sdl::FrameLoop& frameLoop() {
    input.setView(view());
    if (!loop)
      loop = std::make_unique<sdl::FrameLoop>(host, *director, input, app(),
                                              sdl::FrameLoop::Options{});
    return *loop;
  }

  // The harness's application: the one installed, taken over the first time it is needed.
  Application* app() {
    if (!application) application = Application::takeInstance();
    return application.get();
  }

  // The director's view, or the fallback while there is none.
  const View& view() const { return director->view() ? *director->view() : fallbackView; }

  void cancel(const QueuedInput& in) {
    if (auto cancelled =
            input.cancelFinger(in.event.tfinger.fingerId, {in.event.tfinger.x, in.event.tfinger.y}))
      frameLoop().deliver(*cancelled);
  }
};

std::string buildAssetRoot() { return HARNESS_ASSET_DIR; }

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
  tk::setLogSink([this](const std::string& line) { log_.push_back(line); });
  tk::setLogToStderr(options_.echoLog);

  impl_ = std::make_unique<Impl>(options_.frame, now_);
  Director& director = *impl_->director;
  director.assets().setRoot(options_.assetRoot.empty() ? buildAssetRoot() : options_.assetRoot);
  director.viewSettings().defaultFrame = options_.frame;
  director.setRenderer(impl_->renderer.get());
  // Tests never reach a sound card; CTest also sets the driver, which takes precedence.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // The device's close in a long background goes by the wall clock, which the harness's
  // virtual time does not move: here a suspended device stays open, so that no test's log
  // depends on how fast the machine runs it (the close has tests of its own).
  constexpr auto kNeverInATest = std::chrono::hours(24);
  director.setAudio(std::make_unique<RecordingAudioPlayer>(
      &audio_, options_.mixer ? sdl::makeSdlAudioPlayer(director.assets(), kNeverInATest)
                              : makeSilentAudioPlayer()));
  if (options_.createView) director.setView(View::create(director.viewSettings(), "harness"));
}

Harness::~Harness() {
  impl_.reset();
  Application::destroyInstance();
  tk::setLogSink({});
  tk::setLogToStderr(true);
}

bool Harness::launch() {
  Application* app = impl_->app();
  if (!app) {
    tk::log("harness: no application is installed");
    return false;
  }
  Director& director = *impl_->director;
  app->initSurfaceAttributes(director);
  if (options_.createView && !director.view())
    director.setView(View::create(director.viewSettings(), "harness"));
  return app->applicationDidFinishLaunching(director);
}

// --- time ---

void Harness::step(float dt) {
  sdl::FrameLoop& loop = impl_->frameLoop();
  SDL_Event event;
  while (impl_->host.poll(event)) loop.handle(event);
  now_ += dt;
  loop.stepFrame();
}

void Harness::play(double seconds) {
  impl_->host.end = now_ + seconds;
  impl_->frameLoop().run();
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
  return {world.x, impl_->director->visibleSize().height - world.y};
}

void Harness::queueTouch(TouchPhase phase, int id, Vec2 world) {
  // Every touch is a finger of the touch screen: its point in 0..1 of the window (the frame
  // here), as SDL has it.
  const View& view = impl_->view();
  const Vec2 viewPoint = toView(world);
  const Size frame = view.frameSize();
  QueuedInput in;
  // In TouchPhase's order.
  static constexpr Uint32 kTypes[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP, SDL_FINGERUP};
  in.event.type = kTypes[static_cast<int>(phase)];
  in.event.tfinger.touchId = kTouchDevice;
  in.event.tfinger.fingerId = id;
  in.event.tfinger.x = viewPoint.x * view.scale() / frame.width;
  in.event.tfinger.y = viewPoint.y * view.scale() / frame.height;
  in.event.tfinger.pressure = 1;
  in.cancel = phase == TouchPhase::Cancelled;
  impl_->host.queued.push_back(in);
}

void Harness::queueKey(int code, bool pressed) {
  QueuedInput in;
  in.event.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  in.event.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  // The device's Back key, or a key the game has no use for.
  in.event.key.keysym.scancode = code == KEY_BACK ? SDL_SCANCODE_AC_BACK : SDL_SCANCODE_A;
  impl_->host.queued.push_back(in);
}

void Harness::queueWindowEvent(int windowEvent) {
  QueuedInput in;
  in.event.type = SDL_WINDOWEVENT;
  in.event.window.event = Uint8(windowEvent);
  impl_->host.queued.push_back(in);
}

void Harness::queueMouseMotion(Vec2 world) {
  const float scale = impl_->view().scale();
  const Vec2 viewPoint = toView(world);
  QueuedInput in;
  in.event.type = SDL_MOUSEMOTION;
  in.event.motion.x = int(viewPoint.x * scale);
  in.event.motion.y = int(viewPoint.y * scale);
  impl_->host.queued.push_back(in);
}

void Harness::touchBegin(int id, Vec2 world) {
  queueTouch(TouchPhase::Began, id, world), step(nextFrameSeconds());
}
void Harness::touchMove(int id, Vec2 world) {
  queueTouch(TouchPhase::Moved, id, world), step(nextFrameSeconds());
}
void Harness::touchEnd(int id, Vec2 world) {
  queueTouch(TouchPhase::Ended, id, world), step(nextFrameSeconds());
}
void Harness::touchCancel(int id, Vec2 world) {
  queueTouch(TouchPhase::Cancelled, id, world), step(nextFrameSeconds());
}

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
  queueWindowEvent(SDL_WINDOWEVENT_MINIMIZED), step(nextFrameSeconds());
}
void Harness::enterForeground() {
  queueWindowEvent(SDL_WINDOWEVENT_RESTORED), step(nextFrameSeconds());
}

// --- what the game did ---

std::size_t Harness::logCount(const std::string& text) const {
  std::size_t n = 0;
  for (const auto& line : log_) n += line.find(text) != std::string::npos;
  return n;
}

// --- what the player sees ---

tk::Director& Harness::director() const { return *impl_->director; }

tk::Scene* Harness::runningScene() const { return impl_->director->runningScene(); }

tk::Renderer& Harness::renderer() { return *impl_->renderer; }

void Harness::ensureDrawn() {
  sdl::SdlRenderer& r = *impl_->renderer;
  if (r.framesDrawn() == 0) {
    const Director& director = *impl_->director;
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
  const Uint32 raw =
      *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
  return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) | a;
}

}  // namespace tk::testing
