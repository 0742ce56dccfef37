#include "toolkit/sdl/web_runner.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "toolkit/application.h"
#include "toolkit/director.h"
#include "toolkit/files.h"
#include "toolkit/log.h"
#include "toolkit/sdl/frame_clock.h"
#include "toolkit/sdl/input.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/sdl/sdl_renderer.h"

namespace tk::sdl {
namespace {

constexpr const char* kCanvas = "#canvas";

// Everything the browser loop keeps between frames. The loop outlives main() (emscripten
// unwinds main's stack when the browser takes over), so this lives on the heap for the
// life of the page.
struct WebLoop {
  Application* app = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<InputTranslator> input;
  FrameClock clock{1.0 / 60};
  bool background = false;
  bool repaint = true;  // the canvas lost or may have lost its picture (resized, back from hidden)
  WebLoopStats stats;
};

WebLoop* loop = nullptr;

Size windowSize(SDL_Window* window) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return {float(w), float(h)};
}

Size outputSize(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return {float(w), float(h)};
}

void applySurfaceAttributes(const SurfaceAttributes& a) {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

// The canvas as the page laid it out, in CSS pixels (at least one by one).
Size canvasCssSize() {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return {1, 1};
  return {float(std::max(1.0, std::floor(w))), float(std::max(1.0, std::floor(h)))};
}

SDL_Window* openWindow(const WebRunOptions& options, Size css) {
  // Resizable: SDL then follows the canvas's CSS size (the page keeps it filling the viewport)
  // and sizes the drawing buffer to CSS size times the device pixel ratio.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  applySurfaceAttributes(View::surfaceAttributes());
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), 0, 0, int(css.width), int(css.height), flags);
  if (!window) {
    tk::log("window: the asked surface format is not available (%s); using the default", SDL_GetError());
    SDL_GL_ResetAttributes();
    window = SDL_CreateWindow(options.title.c_str(), 0, 0, int(css.width), int(css.height),
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  }
  return window;
}

SDL_Renderer* openRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) {
    tk::log("window: no WebGL renderer (%s); drawing in software", SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return renderer;
}

void sendLifecycle(InputEvent::Kind kind) {
  InputEvent event;
  event.kind = kind;
  deliver(event, Director::instance(), loop->app);
}

// Hidden and visible arrive here at once, also while the browser runs no animation frames
// for a hidden page; going by SDL's window events would see both only on the way back.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  const bool hidden = event->hidden != 0;
  if (hidden == loop->background) return EM_FALSE;
  loop->background = hidden;
  loop->stats.inBackground = hidden;
  sendLifecycle(hidden ? InputEvent::Kind::Background : InputEvent::Kind::Foreground);
  loop->clock.restart();  // the time spent hidden never reaches the game
  loop->repaint = true;
  return EM_FALSE;
}

void handle(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) loop->repaint = true;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    // The page resized the canvas: later scenes are laid out for the new shape.
    loop->input->setWindowSize(windowSize(loop->window));
    if (View* view = Director::instance().view()) view->setFrameSize(outputSize(loop->sdlRenderer));
  }
  // Background and foreground come from the page's visibility (above), and a page is never
  // quit from inside: only touches and keys are taken from the translator.
  if (auto translated = loop->input->translate(event)) {
    if (translated->kind == InputEvent::Kind::Touch || translated->kind == InputEvent::Kind::Key)
      deliver(*translated, Director::instance(), loop->app);
  }
}

void frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  Director& director = Director::instance();
  if (!director.isAnimating()) {
    loop->clock.restart();
    return;
  }
  const double dt = loop->clock.beginFrame(FrameClock::Clock::now());
  director.mainLoop(float(dt));
  if (loop->stats.frames == 0) {
    // The page hides its loading text and notes the time (the load-to-first-frame figure).
    EM_ASM({ if (Module['onFirstFrame']) Module['onFirstFrame'](); });
  }
  ++loop->stats.frames;
  loop->stats.gameSeconds += dt;
}

}  // namespace

WebLoopStats webLoopStats() { return loop ? loop->stats : WebLoopStats{}; }

int runInBrowser(const WebRunOptions& options) {
  Application* app = Application::instance();
  if (!app) {
    tk::log("runner: no application is registered");
    return 1;
  }
  if (loop) {
    tk::log("runner: the page already runs the game");
    return 1;
  }
  if (!options.assetRoot.empty()) tk::setAssetRoot(options.assetRoot);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    tk::log("runner: no display (%s)", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  app->initSurfaceAttributes();

  auto state = std::make_unique<WebLoop>();
  state->app = app;
  state->window = openWindow(options, canvasCssSize());
  state->sdlRenderer = state->window ? openRenderer(state->window) : nullptr;
  if (!state->window || !state->sdlRenderer) {
    tk::log("runner: no drawing surface (%s)", SDL_GetError());
    if (state->window) SDL_DestroyWindow(state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }

  Director& director = Director::instance();
  state->renderer = std::make_unique<SdlRenderer>(state->sdlRenderer);
  View::setDefaultFrameSize(outputSize(state->sdlRenderer));
  director.setView(View::create(options.title));
  director.setRenderer(state->renderer.get());
  director.setAudio(makeSdlAudioPlayer());
  // A frame in which nothing changed is not drawn again: the canvas keeps showing the last
  // one (a browser shows a WebGL canvas as it was until it is drawn into).
  state->renderer->setFrameFilter([] {
    const bool skip = !loop->repaint && Director::instance().frameWasIdle();
    loop->repaint = false;
    return skip;
  });
  state->input = std::make_unique<InputTranslator>(*director.view(), windowSize(state->window));
  loop = state.release();

  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  app->applicationDidFinishLaunching();
  EmscriptenVisibilityChangeEvent now{};
  if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.hidden)
    onVisibilityChange(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &now, nullptr);

  // One frame per animation frame of the browser; does not return.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}

}  // namespace tk::sdl
