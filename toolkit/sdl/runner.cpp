#include "toolkit/sdl/runner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/director.h"
#include "toolkit/files.h"
#include "toolkit/log.h"
#include "toolkit/sdl/frame_clock.h"
#include "toolkit/sdl/input.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sdl/window_mode.h"

namespace tk::sdl {
namespace {

std::atomic<bool> quitRequested{false};

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// SDL's video subsystem for the length of one run.
struct VideoSession {
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  ~VideoSession() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

// The device frame shrunk to fit the usable screen, with a margin for the window's frame.
SDL_Point windowSizeFor(Size frame) {
  SDL_Rect usable{0, 0, int(frame.width), int(frame.height)};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const float fit = std::min({1.0f, 0.92f * float(usable.w) / frame.width, 0.92f * float(usable.h) / frame.height});
  return {std::max(1, int(std::lround(frame.width * fit))), std::max(1, int(std::lround(frame.height * fit)))};
}

void applySurfaceAttributes(const SurfaceAttributes& a) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

WindowPtr openWindow(const RunOptions& options) {
  const SDL_Point size = windowSizeFor(options.frame);
  // Resizable, or a window manager refuses to make it fullscreen or larger.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  applySurfaceAttributes(View::surfaceAttributes());
  WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.x, size.y, flags));
  if (!window) {
    // A display without that exact surface format still shows the game.
    tk::log("window: the asked surface format is not available (%s); using the default", SDL_GetError());
    SDL_GL_ResetAttributes();
    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.x, size.y, flags & ~Uint32(SDL_WINDOW_OPENGL)));
  }
  return window;
}

SdlRendererPtr openRenderer(SDL_Window* window) {
  SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
  if (!renderer) {
    tk::log("window: no accelerated renderer (%s); drawing in software", SDL_GetError());
    renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  }
  return renderer;
}

double refreshSeconds(SDL_Window* window) {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30) return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

Size windowSize(SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return {float(w), float(h)};
}

// SDL falls back to a windowless driver when it finds no display; a player would see nothing
// and the program would never end. Only a run that asks for such a driver gets one.
bool windowlessByDefault() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool windowless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  return windowless && !(asked && *asked);
}

}  // namespace

void quit() {
  quitRequested = true;
  SDL_Event wake{};
  wake.type = SDL_QUIT;
  SDL_PushEvent(&wake);  // wakes a loop that waits for events in the background
}

int runApplication(const RunOptions& options) {
  Application* app = Application::instance();
  if (!app) {
    tk::log("runner: no application is registered");
    return 1;
  }
  quitRequested = false;
  if (!options.assetRoot.empty()) tk::setAssetRoot(options.assetRoot);
  if (const std::vector<std::string> expected = app->firstAssets(); !expected.empty()) {
    const std::string root = tk::assetRoot().empty() ? "." : tk::assetRoot();
    if (const std::string problem = tk::assetFolderProblem(root, expected); !problem.empty()) {
      tk::log("runner: %s", problem.c_str());
      return 1;
    }
  }

  VideoSession video;
  if (!video.ok) {
    tk::log("runner: no display (%s)", SDL_GetError());
    return 1;
  }
  if (windowlessByDefault()) {
    tk::log("runner: no display (SDL found only its %s driver; set DISPLAY, or SDL_VIDEODRIVER for a "
            "windowless run)", SDL_GetCurrentVideoDriver());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  app->initSurfaceAttributes();
  WindowPtr window = openWindow(options);
  SdlRendererPtr sdlRenderer = window ? openRenderer(window.get()) : nullptr;
  if (!window || !sdlRenderer) {
    tk::log("runner: no display (%s)", SDL_GetError());
    return 1;
  }

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer.get(), &info);
  const Size shown = windowSize(window.get());
  tk::log("runner: %gx%g frame in a %gx%g window (%s video, %s renderer)", options.frame.width,
          options.frame.height, shown.width, shown.height, SDL_GetCurrentVideoDriver(), info.name);

  Director& director = Director::instance();
  auto renderer = std::make_unique<SdlRenderer>(sdlRenderer.get());
  View::setDefaultFrameSize(options.frame);
  director.setView(View::create(options.title));
  director.setRenderer(renderer.get());
  director.setAudio(makeSdlAudioPlayer());
  renderer->setFrameShape(director.view()->frameSize());
  WindowMode windowMode(window.get(), director.view()->frameSize());
  windowMode.setFullscreen(options.fullscreen);

  // A frame in which nothing changed is not drawn again, unless the window needs repainting:
  // then it is drawn whole.
  bool repaint = true;
  renderer->setFrameFilter([&] {
    if (repaint) renderer->requestFullRedraw();
    const bool skip = !repaint && director.frameWasIdle();
    repaint = false;
    return skip;
  });
  InputTranslator input(*director.view(), windowSize(window.get()));
  app->applicationDidFinishLaunching();

  FrameClock clock(refreshSeconds(window.get()));
  const auto started = FrameClock::Clock::now();
  auto secondsSinceStart = [&] { return std::chrono::duration<double>(FrameClock::Clock::now() - started).count(); };
  bool screenshotPending = !options.screenshotPath.empty();
  bool reportFirstFrame = options.reportFirstFrame;
  bool running = true;
  auto handle = [&](const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) repaint = true;
    if (windowMode.handle(event)) input.setWindowSize(windowMode.size());
    // The backend dropped what its render targets held (the picture kept between frames).
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) repaint = true;
    if (auto translated = input.translate(event)) running = deliver(*translated, director, app) && running;
  };

  // Waits for the next event, at most `seconds` (no limit: infinity), and handles it. The
  // end of a --quit-after or --screenshot run still comes on time.
  auto waitForEvent = [&](double seconds) {
    const double now = secondsSinceStart();
    if (options.quitAfterSeconds > 0) seconds = std::min(seconds, options.quitAfterSeconds - now);
    if (screenshotPending) seconds = std::min(seconds, options.screenshotAfterSeconds - now);
    SDL_Event event;
    bool got;
    if (std::isinf(seconds)) got = SDL_WaitEvent(&event);
    else got = seconds > 0 && SDL_WaitEventTimeout(&event, int(std::ceil(seconds * 1000)) + 1);
    if (got) handle(event);
  };

  while (running && !quitRequested) {
    SDL_Event event;
    if (!director.isAnimating()) {
      // In the background nothing is drawn and nothing runs: sleep until an event comes.
      waitForEvent(std::numeric_limits<double>::infinity());
      clock.restart();
      repaint = true;
    }
    while (SDL_PollEvent(&event)) handle(event);
    if (options.quitAfterSeconds > 0 && secondsSinceStart() >= options.quitAfterSeconds) running = false;
    if (!running || quitRequested || !director.isAnimating()) continue;

    const bool shootNow = screenshotPending && secondsSinceStart() >= options.screenshotAfterSeconds;
    if (shootNow) renderer->captureNextFrame(options.screenshotPath);
    const double dt = clock.beginFrame(FrameClock::Clock::now());
    director.mainLoop(float(options.pace ? dt : clock.nominal()));
    if (renderer->settling()) repaint = true;
    if (shootNow) {
      screenshotPending = false;
      if (renderer->lastCaptureWritten()) tk::log("runner: screenshot written to %s", options.screenshotPath.c_str());
    }
    if (reportFirstFrame && renderer->framesDrawn() > 0) {
      reportFirstFrame = false;
      tk::log("runner: first frame presented");
    }
    if (!options.pace) continue;
    // Frames that would look the same are not stepped at all: sleep until the next timer is
    // due or an event comes (the delta of the frame after it covers the whole wait).
    const double idle = director.secondsUntilChange();
    if (idle > clock.nominal() && !repaint) waitForEvent(idle);
    else std::this_thread::sleep_until(clock.nextFrameDue());
  }

  Director::reset();
  renderer.reset();
  return 0;
}

}  // namespace tk::sdl
