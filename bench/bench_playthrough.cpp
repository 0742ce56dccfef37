// A scripted play-through of the whole game, the way a child plays it: title, level
// selection, level 1 (with a restart and a replay), then "next" through level 24 and home
// to the title. Frames run at 60 per second of wall time, as on a device; each frame's busy
// time (input, update, draw, present) is measured.
//
// Reports:
// - for every kind of scene change, the longest frame of the second after the tap that
//   started it, beside the median frame of the whole run (limit: twice the median);
// - the texture memory (TextureCache::byteSize) at every level, and the process's resident
//   memory then and at its peak.
//
//   bench_playthrough            headless: SDL's software renderer into an image
//   bench_playthrough --window   a real window (under Xvfb: DISPLAY=:n), SDL's default renderer
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/BoardPositions.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/director.h"
#include "toolkit/files.h"
#include "toolkit/log.h"
#include "toolkit/menu.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sprite.h"
#include "toolkit/testing/harness.h"
#include "toolkit/view.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr tk::Size kDeviceFrame{1080, 1920};

// "VmRSS" or "VmHWM" of this process, in MiB.
double residentMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0;
  }
  return 0;
}

// Where frames are drawn: the headless harness, or a window of its own.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void launch() = 0;
  // Runs one frame of the director and draws it.
  virtual void frame() = 0;
};

class HeadlessScreen : public Screen {
 public:
  // A 3:4 tablet frame at one pixel per design point: SDL's software renderer then copies
  // without scaling, fast enough to hold 60 frames a second.
  HeadlessScreen() : harness_(tk::testing::Harness::Options{.frame = {768, 1024}}) {}
  void launch() override {
    std::make_unique<GameApplication>().release();  // the registry owns it
    harness_.launch();
  }
  void frame() override {
    harness_.step(float(kFrameSeconds));
    harness_.pixel(0, 0);  // the harness draws when the frame is looked at
  }

 private:
  tk::testing::Harness harness_;
};

class WindowScreen : public Screen {
 public:
  WindowScreen() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "bench_playthrough: no display (%s)\n", SDL_GetError());
      std::exit(1);
    }
    window_ = SDL_CreateWindow("Ninepiece bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (window_ && !sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
      std::fprintf(stderr, "bench_playthrough: no window (%s)\n", SDL_GetError());
      std::exit(1);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    std::printf("window 540x960 for a %gx%g device, %s video, %s renderer\n", kDeviceFrame.width,
                kDeviceFrame.height, SDL_GetCurrentVideoDriver(), info.name);
    renderer_ = std::make_unique<tk::sdl::SdlRenderer>(sdl_);
  }
  ~WindowScreen() override {
    tk::Director::reset();
    tk::Application::destroyInstance();
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  void launch() override {
    tk::Director& director = tk::Director::instance();
    tk::setAssetRoot(tk::testing::buildAssetRoot());
    tk::setLogToStderr(false);  // the game's touch lines would drown the report
    tk::View::setDefaultFrameSize(kDeviceFrame);
    director.setView(tk::View::create("Ninepiece"));
    director.setRenderer(renderer_.get());
    director.setAudio(tk::sdl::makeSdlAudioPlayer());
    auto* app = std::make_unique<GameApplication>().release();
    app->initSurfaceAttributes();
    app->applicationDidFinishLaunching();
  }
  void frame() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    tk::Director::instance().mainLoop(float(kFrameSeconds));
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<tk::sdl::SdlRenderer> renderer_;
};

struct LevelMemory {
  int level;
  std::size_t textureBytes;
  std::size_t textures;
  double residentMiB;
};

class PlayThrough {
 public:
  explicit PlayThrough(Screen& screen) : screen_(screen) {}

  void run() {
    screen_.launch();
    next_ = Clock::now();
    frames(150);  // the title drops in
    tapSprite(layer<HelloWorld>()->playButton, "title -> level selection");
    frames(60);
    tapSprite(layer<LevelScreen>()->levelThumbnails[0], "level selection -> level");
    frames(60);
    tapSprite(layer<LevelScene1>()->restartButton, "restart");
    frames(60);
    for (int level = 1; level <= 24; ++level) {
      solve();
      LevelScene1* play = layer<LevelScene1>();
      const tk::TextureCache& cache = tk::Director::instance().textureCache();
      memory_.push_back({level, cache.byteSize(), cache.count(), residentMiB("VmRSS")});
      if (level == 1) {
        tapMenuItem(play->popupSecondButton, "replay");
        frames(60);
        solve();
        play = layer<LevelScene1>();
      }
      tapMenuItem(play->popupButton, level < 24 ? "next" : nullptr);
      frames(60);
    }
    tapSprite(layer<LevelScene1>()->homeButton, "level -> title (home)");
    frames(60);
  }

  void report() const {
    std::vector<double> all;
    for (const auto& f : frames_) all.push_back(f.ms);
    std::sort(all.begin(), all.end());
    const double median = all[all.size() / 2];
    std::printf("%zu frames, median frame %.2f ms, 95th percentile %.2f ms, longest %.2f ms\n", all.size(), median,
                all[all.size() * 95 / 100], all.back());
    struct Worst {
      double ms = 0;
      int offset = 0;
      int changes = 0;
      double inputMs = 0;
    };
    std::map<std::string, Worst> worst;
    for (const auto& f : frames_) {
      if (f.change.empty()) continue;
      Worst& w = worst[f.change];
      if (f.ms > w.ms) w.ms = f.ms, w.offset = f.offset, w.inputMs = f.inputMs;
    }
    for (const auto& [kind, count] : changes_) worst[kind].changes = count;
    std::printf("%-28s %8s %10s %8s  %s\n", "scene change", "changes", "longest", "/median",
                "(frames after the tap; ms in input)");
    bool ok = true;
    for (const auto& [kind, w] : worst) {
      std::printf("%-28s %8d %7.2f ms %8.2f  (%d; %.2f)%s\n", kind.c_str(), w.changes, w.ms, w.ms / median,
                  w.offset, w.inputMs, w.ms / median <= 2 ? "" : "  over the limit of 2");
      ok = ok && w.ms / median <= 2;
    }
    std::vector<double> steady;
    for (const auto& f : frames_)
      if (f.change.empty()) steady.push_back(f.ms);
    std::sort(steady.begin(), steady.end());
    if (!steady.empty())
      std::printf("%-28s %8zu %7.2f ms %8.2f  (99th percentile %.2f ms: the machine's own noise)\n",
                  "no scene change (frames)", steady.size(), steady.back(), steady.back() / median,
                  steady[steady.size() * 99 / 100]);
    std::printf("scene changes without a hitch: %s\n", ok ? "yes" : "no");
    std::printf("%-6s %14s %9s %12s\n", "level", "texture bytes", "textures", "resident");
    for (const LevelMemory& m : memory_)
      std::printf("%-6d %14zu %9zu %8.1f MiB\n", m.level, m.textureBytes, m.textures, m.residentMiB);
    std::size_t lo = memory_.front().textureBytes, hi = lo;
    for (const LevelMemory& m : memory_) lo = std::min(lo, m.textureBytes), hi = std::max(hi, m.textureBytes);
    std::printf("texture memory from level to level: %.1f to %.1f MiB\n", lo / 1048576.0, hi / 1048576.0);
    double peak = residentMiB("VmHWM");
    for (const LevelMemory& m : memory_) peak = std::max(peak, m.residentMiB);
    std::printf("peak resident memory: %.1f MiB\n", peak);
  }

 private:
  struct Frame {
    double ms;
    std::string change;  // the scene change this frame belongs to, if any
    int offset;          // frames since the tap that started it
    double inputMs;      // of which the delivery of touches (and what they started)
  };

  template <class T>
  T* layer() const {
    tk::Scene* scene = tk::Director::instance().runningScene();
    T* found = scene && !scene->children().empty() ? dynamic_cast<T*>(scene->children().front().get()) : nullptr;
    if (!found) {
      std::fprintf(stderr, "bench_playthrough: the script lost its way\n");
      std::exit(1);
    }
    return found;
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  void frame() {
    const auto start = Clock::now();
    tk::EventDispatcher& events = tk::Director::instance().eventDispatcher();
    const float height = tk::Director::instance().visibleSize().height;
    for (const auto& [phase, at] : input_) events.dispatchTouch(phase, 0, {at.x, height - at.y});
    input_.clear();
    const double inputMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    screen_.frame();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    frames_.push_back({ms, changeFramesLeft_ > 0 ? change_ : std::string(), 60 - changeFramesLeft_, inputMs});
    if (changeFramesLeft_ > 0) --changeFramesLeft_;
    next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    if (next_ < Clock::now()) next_ = Clock::now();  // a late frame does not make the next ones rush
    std::this_thread::sleep_until(next_);
  }

  // A tap at a world point; with a kind, the frames of the next second belong to that change.
  void tap(tk::Vec2 at, const char* change) {
    if (change) {
      change_ = change;
      changeFramesLeft_ = 60;
      ++changes_[change];
    }
    input_.push_back({tk::TouchPhase::Began, at});
    frame();
    input_.push_back({tk::TouchPhase::Ended, at});
    frame();
  }
  void tapSprite(const tk::Sprite* sprite, const char* change) { tap(sprite->position(), change); }
  // Popup menus sit at the layer's origin, so an item's position is a layer point.
  void tapMenuItem(const tk::MenuItem* item, const char* change) {
    if (!item) {
      std::fprintf(stderr, "bench_playthrough: no popup where one was expected\n");
      std::exit(1);
    }
    tap(item->position(), change);
  }

  // Carries every piece from the tray to its board point, then waits for the popup.
  void solve() {
    LevelScene1* play = layer<LevelScene1>();
    for (int k = 0; k < 9; ++k) {
      const tk::Vec2 from = play->smallParts[k]->position();
      const tk::Vec2 to{BOARD_POSITIONS[k].x * play->screenScaleX, BOARD_POSITIONS[k].y * play->screenScaleY};
      input_.push_back({tk::TouchPhase::Began, from});
      frame();
      for (int i = 1; i <= 8; ++i) {
        input_.push_back({tk::TouchPhase::Moved, {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8}});
        frame();
      }
      input_.push_back({tk::TouchPhase::Ended, to});
      frame();
    }
    frames(70);  // 0.4 s to the completion test, 0.5 s more to the popup
  }

  Screen& screen_;
  Clock::time_point next_;
  std::vector<std::pair<tk::TouchPhase, tk::Vec2>> input_;
  std::vector<Frame> frames_;
  std::string change_;
  int changeFramesLeft_ = 0;
  std::map<std::string, int> changes_;
  std::vector<LevelMemory> memory_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
  if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<Screen> screen;
  if (window) screen = std::make_unique<WindowScreen>();
  else screen = std::make_unique<HeadlessScreen>();
  PlayThrough play(*screen);
  play.run();
  play.report();
  return 0;
}
