#include "desktop/runner.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/kiosk_lock.h"
#include "desktop/window_mode.h"
#include "toolkit/core/application.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/sdl/backend.h"
#include "toolkit/sdl/frame_loop.h"

namespace tk::sdl {
namespace {

// Set by quit() from any thread, the host's among them: the host's Back and the Java glue's
// quitFrameLoop call in through JNI with nothing of the run in hand, so the flag is the
// process's (one desktop run per process).
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<bool> quitRequested{false};
// While a kiosk run is locked, quit() (the host's Back on the title) is refused; the process's
// for the same reason as quitRequested.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<bool> kioskLocked{false};

// The desktop's clock, SDL's event wait and a sleep for pacing. The end of a --quit-after
// or --screenshot run still comes on time: no wait outlasts it.
class DesktopHost : public FrameHost {
 public:
  explicit DesktopHost(const RunOptions& options) : options_(options) {
    if (options.kiosk) kiosk_.emplace();
  }

  double now() override { return std::chrono::duration<double>(Clock::now() - started_).count(); }
  bool poll(SDL_Event& event) override {
    while (SDL_PollEvent(&event) == 1)
      if (!kiosk_ || kiosk_->keeps(event)) return true;
    return false;
  }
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
    if (kiosk_ && kiosk_->openBy(SDL_GetTicks())) {
      if (kioskLocked.exchange(false)) tk::log("runner: kiosk chord held, quitting");
      return true;
    }
    return quitRequested || (options_.quitAfterSeconds > 0 && now() >= options_.quitAfterSeconds);
  }
  bool screenshotPending = false;

 private:
  using Clock = std::chrono::steady_clock;
  double limit() {
    double at = std::numeric_limits<double>::infinity();
    if (options_.quitAfterSeconds > 0) at = options_.quitAfterSeconds;
    if (screenshotPending) at = std::min<double>(at, options_.screenshotAfterSeconds);
    // A held chord ends the wait when it has been held long enough.
    if (kiosk_ && kiosk_->dueAt())
      at = std::min(at, now() + double(std::int32_t(*kiosk_->dueAt() - SDL_GetTicks())) / 1000);
    return at;
  }

  const RunOptions& options_;
  std::optional<KioskLock> kiosk_;
  Clock::time_point started_ = Clock::now();
};

}  // namespace

void quit() {
  if (kioskLocked) {
    tk::log("runner: kiosk mode keeps the game open (hold Ctrl+Alt+Q for 2 seconds to quit)");
    return;
  }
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
  quitRequested = false;
  if (const std::vector<std::string> expected = app->firstAssets(); !expected.empty()) {
    const std::string root = options.assetRoot.empty() ? "." : options.assetRoot;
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
  std::unique_ptr<Backend> backend = Backend::start(backendOptions, app);
  if (!backend) return 1;

  Director& director = backend->director();
  // NINEPIECE_PREFETCH=off in the environment, for measuring what the prefetch gains.
  if (const char* prefetch = std::getenv("NINEPIECE_PREFETCH"))
    director.textureCache().setPrefetching(std::string_view(prefetch) != "off");
  director.assets().setRoot(options.assetRoot);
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
  for (const std::string& name : options.applicationOptions) app->applyLaunchOption(name);
  if (options.kiosk) tk::log("runner: kiosk mode: hold Ctrl+Alt+Q for 2 seconds to quit");
  app->applicationDidFinishLaunching(director);

  host.screenshotPending = !options.screenshotPath.empty();
  bool reportFirstFrame = options.reportFirstFrame;
  bool shootNow = false;
  loop.setFrameHooks(
      [&] {
        shootNow = host.screenshotPending && host.now() >= options.screenshotAfterSeconds;
        if (shootNow) renderer.captureNextFrame(options.screenshotPath);
      },
      [&] {
        if (shootNow) {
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
  kioskLocked = options.kiosk;
  loop.run();
  kioskLocked = false;
  return 0;
}

}  // namespace tk::sdl
