#include "web/src/web_runner.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "toolkit/core/application.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/sdl/backend.h"
#include "toolkit/sdl/frame_loop.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sdl/web_kept_canvas.h"

namespace tk::sdl {
namespace {

constexpr const char* kCanvas = "#canvas";

// The page's clock and SDL's queue; the browser does the waiting between animation frames.
class WebHost : public FrameHost {
 public:
  double now() override { return emscripten_get_now() / 1000; }
  bool poll(SDL_Event& event) override { return SDL_PollEvent(&event) == 1; }
  void waitForEvent(double) override {}
  void sleepUntil(double) override {}
  bool ended() override { return false; }
};

// Everything the browser loop keeps between frames. The loop outlives main() (emscripten
// unwinds main's stack when the browser takes over), so this lives on the heap for the
// life of the page. The page is process-wide: the browser's animation-frame and visibility
// callbacks, and the page's own calls into the module, come with no context of ours.
struct WebLoop {
  std::unique_ptr<Backend> backend;
  std::unique_ptr<InputTranslator> input;
  WebHost host;
  std::unique_ptr<FrameLoop> loop;
  bool background = false;
};

WebLoop* page = nullptr;

// The canvas as the page laid it out, in CSS pixels (at least one by one).
Size canvasCssSize() {
  double w = 0, h = 0;
  if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return {1, 1};
  return {float(std::max(1.0, std::floor(w))), float(std::max(1.0, std::floor(h)))};
}

// Hidden and visible arrive here at once, also while the browser runs no animation frames
// for a hidden page; going by SDL's window events would see both only on the way back.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  const bool hidden = event->hidden != 0;
  if (hidden == page->background) return EM_FALSE;
  page->background = hidden;
  InputEvent lifecycle;
  lifecycle.kind = hidden ? InputEvent::Kind::Background : InputEvent::Kind::Foreground;
  page->loop->deliver(lifecycle);
  return EM_FALSE;
}

void frame() {
  const long before = page->loop->frames();
  page->loop->turn();
  if (before == 0 && page->loop->frames() == 1) {
    // The page hides its loading text and notes the time (the load-to-first-frame figure).
    EM_ASM({
      if (Module['onFirstFrame']) Module['onFirstFrame']();
    });
  }
}

}  // namespace

WebLoopStats webLoopStats() {
  if (!page) return {};
  const SdlRenderer& renderer = page->backend->renderer();
  return {page->loop->frames(), page->loop->gameSeconds(), page->background,
          renderer.framesPresented(), renderer.framesDrawnInParts()};
}

Director* pageDirector() { return page ? &page->backend->director() : nullptr; }

void repaintWholeNextFrame() {
  if (page) page->loop->requestRepaint();
}

int runInBrowser(const WebRunOptions& options) {
  Application* app = Application::instance();
  if (!app) {
    tk::log("runner: no application is installed");
    return 1;
  }
  if (page) {
    tk::log("runner: the page already runs the game");
    return 1;
  }

  auto state = std::make_unique<WebLoop>();
  BackendOptions backendOptions;
  backendOptions.title = options.title;
  backendOptions.windowSize = canvasCssSize();
  // Resizable: SDL then follows the canvas's CSS size (the page keeps it filling the viewport)
  // and sizes the drawing buffer to CSS size times the device pixel ratio.
  backendOptions.windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // The canvas keeps its pixels between frames: each frame draws only what changed.
  keepCanvasDrawingBuffer();
  state->backend = Backend::start(backendOptions, app);
  if (!state->backend) return 1;

  Director& director = state->backend->director();
  director.assets().setRoot(options.assetRoot);
  director.assets().setArriving(options.arrivingAssets);
  state->input = std::make_unique<InputTranslator>(*director.view(), state->backend->windowSize());
  // Background and foreground come from the page's visibility, and a page is never quit
  // from inside: only touches and keys are taken from SDL's events.
  state->loop = std::make_unique<FrameLoop>(state->host, director, *state->input, app,
                                            FrameLoop::Options{.lifecycleFromEvents = false});
  // A frame in which nothing changed is not drawn again: the canvas keeps showing the last
  // one (a browser shows a WebGL canvas as it was until it is drawn into).
  state->loop->installFrameFilter(state->backend->renderer());
  state->loop->setEventHook([](const SDL_Event& event) {
    // The page resized the canvas: later scenes are laid out for the new shape.
    if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
    if (View* view = page->backend->director().view())
      view->setFrameSize(page->backend->outputSize());
  });
  page = state.release();

  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  app->applicationDidFinishLaunching(director);
  EmscriptenVisibilityChangeEvent now{};
  if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.hidden)
    onVisibilityChange(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &now, nullptr);

  // One frame per animation frame of the browser; does not return.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}

}  // namespace tk::sdl
