/*
 * Wires the toolkit's frame loop to a desktop window and blocks until that loop ends. A run checks
 * the assets, starts the backend, then builds the window mode, input translator, host and loop on
 * top of it, in that order because each uses what came before. The loop gets its time, events and
 * waits through the host. Two flags steer it from outside: the quit flag, and the pending
 * screenshot, which the frame hooks clear and which shortens the host's waits until then.
 */
#include "toolkit/sdl/runner.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
#include "toolkit/sdl/backend.h"
#include "toolkit/sdl/frame_loop.h"
#include "toolkit/sdl/window_mode.h"

namespace tk::sdl {
namespace {

// Set by quit() from any thread, the host's among them.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<bool> quitRequested{false};

// The desktop's clock, SDL's event wait and a sleep for pacing. The end of a --quit-after
// or --screenshot run still comes on time: no wait outlasts it.
class DesktopHost : public FrameHost {
 public:
  explicit DesktopHost(const RunOptions& options) : options_(options) {}

  double now() override { return std::chrono::duration<double>(Clock::now() - started_).count(); }
  bool poll(SDL_Event& event) override { return SDL_PollEvent(&event) == 1; }
  // With 12.3 ms left this waits 13 + 1 = 14 ms: rounding up keeps it from waking just short of
  // the deadline and spinning. The null event leaves whatever arrives in the queue for poll().
  void waitForEvent(double deadline) override {
    const double seconds = std::min(deadline, limit()) - now();
    if (std::isinf(seconds))
      SDL_WaitEvent(nullptr);
    else if (seconds > 0)
      SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000)) + 1);
  }
  void sleepUntil(double deadline) override {
    const double seconds = std::min(deadline, limit()) - now();
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  bool ended() override {
    return quitRequested || (options_.quitAfterSeconds > 0 && now() >= options_.quitAfterSeconds);
  }
  bool screenshotPending = false;

 private:
  using Clock = std::chrono::steady_clock;
  // With a shot due at 3 s and a quit at 10 s this gives 3, then 10 once the shot is done. An
  // overdue shot puts it in the past, so neither wait blocks.
  double limit() const {
    double at = std::numeric_limits<double>::infinity();
    if (options_.quitAfterSeconds > 0) at = options_.quitAfterSeconds;
    if (screenshotPending) at = std::min<double>(at, options_.screenshotAfterSeconds);
    return at;
  }

  // Held by reference, so the options must outlive the host.
  const RunOptions& options_;
  Clock::time_point started_ = Clock::now();
};

}  // namespace

void quit() {
  // Raised before the event is pushed, so a wait that the event ends already finds ended() true.
  quitRequested = true;
  SDL_Event wake{};
  wake.type = SDL_QUIT;
  SDL_PushEvent(&wake);  // wakes a loop that waits for events in the background
}

int runApplication(const RunOptions& options) {
  Application* app = Application::instance();
  if (!app) {
    tk::log("runner: no application is installed");
    return 1;
  }
  // A quit() left from an earlier run would otherwise end this one at once.
  quitRequested = false;
  if (!options.assetRoot.empty()) tk::setAssetRoot(options.assetRoot);
  if (const std::vector<std::string> expected = app->firstAssets(); !expected.empty()) {
    const std::string root = tk::assetRoot().empty() ? "." : tk::assetRoot();
    if (const std::string problem = tk::assetFolderProblem(root, expected); !problem.empty()) {
      tk::log("runner: %s", problem.c_str());
      return 1;
    }
  }

  BackendOptions backendOptions;
  backendOptions.title = options.title;
  backendOptions.frame = options.frame;
  backendOptions.refuseWindowlessFallback = true;
  // Resizable, or a window manager refuses to make it fullscreen or larger.
  backendOptions.windowFlags = SDL_WINDOW_RESIZABLE;
  // Declared ahead of the locals that borrow its window, director and renderer, so it is destroyed
  // after them.
  std::unique_ptr<Backend> backend = Backend::start(backendOptions);
  if (!backend) return 1;

  Director& director = backend->director();
  SdlRenderer& renderer = backend->renderer();
  renderer.setFrameShape(director.view()->frameSize());
  WindowMode windowMode(backend->window(), director.view()->frameSize());
  windowMode.setFullscreen(options.fullscreen);
  InputTranslator input(*director.view(), windowMode.size());
  DesktopHost host(options);
  FrameLoop loop(host, director, input, app,
                 {.nominalSeconds = backend->refreshSeconds(), .pace = options.pace});
  loop.installFrameFilter(renderer);
  loop.setEventHook([&](const SDL_Event& event) {
    if (!windowMode.handle(event)) return;
    input.setWindowSize(windowMode.size());
    loop.requestRepaint();
  });
  app->applicationDidFinishLaunching();

  host.screenshotPending = !options.screenshotPath.empty();
  bool reportFirstFrame = options.reportFirstFrame;
  bool shootNow = false;
  loop.setFrameHooks(
      [&] {
        // Decided once per frame and kept for the second hook: asking the clock again there could
        // pass the due time mid-frame and clear a shot that was never captured.
        shootNow = host.screenshotPending && host.now() >= options.screenshotAfterSeconds;
        if (shootNow) renderer.captureNextFrame(options.screenshotPath);
      },
      [&] {
        if (shootNow) {
          // Cleared even when the file was not written, so a failed capture is not retried every
          // frame.
          host.screenshotPending = false;
          if (renderer.lastCaptureWritten())
            tk::log("runner: screenshot written to %s", options.screenshotPath.c_str());
        }
        if (renderer.settling()) loop.requestRepaint();
        if (reportFirstFrame && renderer.framesDrawn() > 0) {
          reportFirstFrame = false;
          tk::log("runner: first frame presented");
        }
      });
  loop.run();
  return 0;
}

}  // namespace tk::sdl
