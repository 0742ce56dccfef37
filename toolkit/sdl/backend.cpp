/*
 * Brings up SDL video, a window and a renderer, then joins them to a Director. A step that fails
 * logs its cause and returns null, and the destructor of the half-built Backend undoes what was
 * already started. The order matters: the application sets its surface attributes before the
 * window is made, and the renderer must exist before its output size can serve as the view's
 * frame.
 */
#include "toolkit/sdl/backend.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/application.h"
#include "toolkit/core/director.h"
#include "toolkit/core/log.h"
#include "toolkit/core/view.h"
#include "toolkit/sdl/sdl_audio.h"

namespace tk::sdl {
namespace {

#ifdef __EMSCRIPTEN__
constexpr const char* kAccelerated = "WebGL";
constexpr const char* kNoSurface = "no drawing surface";
#else
constexpr const char* kAccelerated = "accelerated";
constexpr const char* kNoSurface = "no display";
#endif

// SDL applies these to OpenGL windows created afterwards, so this must run before
// SDL_CreateWindow.
void applySurfaceAttributes(const SurfaceAttributes& a) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

// The device frame shrunk to fit the usable screen, with a margin for the window's frame.
Size fittedWindowSize(Size frame) {
  SDL_Rect usable{0, 0, int(frame.width), int(frame.height)};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  // The tighter side decides, and the cap of 1 keeps a small frame from being enlarged. A
  // 1080x1920 frame on a usable 1920x1040 gives min(1, 1.64, 0.498), so a 538x957 window.
  const float fit = std::min(
      {1.0f, 0.92f * float(usable.w) / frame.width, 0.92f * float(usable.h) / frame.height});
  return {std::round(frame.width * fit), std::round(frame.height * fit)};
}

SDL_Window* openWindow(const BackendOptions& options, const SurfaceAttributes& surface) {
  const Size size =
      options.windowSize.width > 0 ? options.windowSize : fittedWindowSize(options.frame);
  // Sizes are truncated to whole units and kept at 1 or more.
  const int w = std::max(1, int(size.width)), h = std::max(1, int(size.height));
#ifdef __EMSCRIPTEN__
  const int x = 0, y = 0;
#else
  const int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
#endif
  applySurfaceAttributes(surface);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, w, h,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | options.windowFlags);
  if (!window) {
    // A display without that exact surface format still shows the game.
    tk::log("window: the asked surface format is not available (%s); using the default",
            SDL_GetError());
    // The attributes stay set until reset, so an OpenGL context made later would still ask for the
    // refused format.
    SDL_GL_ResetAttributes();
    window =
        SDL_CreateWindow(options.title.c_str(), x, y, w, h, SDL_WINDOW_SHOWN | options.windowFlags);
  }
  return window;
}

SDL_Renderer* openRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) {
    tk::log("window: no %s renderer (%s); drawing in software", kAccelerated, SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return renderer;
}

// Needs SDL's video running, as the driver is null before that. Driver "dummy" with no hint gives
// true; the same driver asked for through the hint gives false.
bool windowlessByDefault() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const bool windowless =
      driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  return windowless && !(asked && *asked);
}

}  // namespace

std::unique_ptr<Backend> Backend::start(const BackendOptions& options, Application* application) {
  auto backend = std::make_unique<Backend>(Key{});
  // Remembered so that the destructor only quits subsystems that did start.
  backend->video_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!backend->video_) {
    tk::log("runner: no display (%s)", SDL_GetError());
    return nullptr;
  }
  if (options.refuseWindowlessFallback && windowlessByDefault()) {
    tk::log(
        "runner: no display (SDL found only its %s driver; set DISPLAY, or SDL_VIDEODRIVER for a "
        "windowless run)",
        SDL_GetCurrentVideoDriver());
    return nullptr;
  }
  // SDL reads this hint as each texture is created, so it is set before any image loads.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (application) application->initSurfaceAttributes(*backend->director_);
  backend->window_ = openWindow(options, backend->director_->viewSettings().surface);
  // Without a window this stays null, so the one check below covers both failures.
  backend->sdlRenderer_ = backend->window_ ? openRenderer(backend->window_) : nullptr;
  if (!backend->sdlRenderer_) {
    tk::log("runner: %s (%s)", kNoSurface, SDL_GetError());
    return nullptr;
  }

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(backend->sdlRenderer_, &info);
  const Size frame = options.frame.width > 0 ? options.frame : backend->outputSize();
  const Size shown = backend->windowSize();
  tk::log("runner: %gx%g frame in a %gx%g window (%s video, %s renderer)", frame.width,
          frame.height, shown.width, shown.height, SDL_GetCurrentVideoDriver(), info.name);

  Director& director = *backend->director_;
  // The director gets only a plain pointer; the Backend keeps ownership and must outlive the
  // director's use of it.
  backend->renderer_ = std::make_unique<SdlRenderer>(backend->sdlRenderer_);
  director.viewSettings().defaultFrame = frame;
  director.setView(std::make_unique<View>(options.title, frame));
  director.setRenderer(backend->renderer_.get());
  director.setAudio(makeSdlAudioPlayer(director.assets()));
  return backend;
}

Backend::Backend(Key) : director_(std::make_unique<Director>()) {}

Backend::~Backend() {
  // The director's scenes and textures go while the renderer they were made with still exists.
  director_.reset();
  // These resets are explicit because members are destroyed only after this body, when the SDL
  // renderer and window would already be gone. The null checks below serve a start that stopped
  // halfway.
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Size Backend::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

Size Backend::outputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  return {float(w), float(h)};
}

// An unknown display index (negative) becomes display 0. A rate below 30, including SDL's 0 for
// unspecified, falls back to 1/60: 144 Hz gives about 0.0069, 24 Hz gives 0.0167.
double Backend::refreshSeconds() const {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

}  // namespace tk::sdl
