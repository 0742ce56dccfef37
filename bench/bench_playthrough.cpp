// A scripted play-through of the whole game, the way a child plays it: title, level
// selection, level 1 (with a restart and a replay), then "next" through level 24, on to the
// level selection and home to the title; the whole script is played several times in one
// process. Frames run at 60 per second of wall time, as on a device; each frame's busy time
// is measured and broken down: input (with the scene builds it starts), update (timers,
// actions, the end of a fade, textures made from finished decodes), draw (with the time spent
// waiting for decodes and making textures there), present.
//
// Reports:
// - for every kind of scene change, the longest frame of the second after each tap, taken at
//   its median over the runs (a hitch that comes back every time survives it, the machine's
//   passing noise does not); the worst change of each kind beside the median frame of the
//   whole run (limit: twice the median), with its breakdown; the same figure for the seconds
//   without a scene change shows the machine's own noise;
// - the texture memory (TextureCache::byteSize), the prefetched pixels and the process's
//   resident memory at every level, and the resident peak.
//
// The level-complete popup, which opens without a scene change, is reported the same way.
//
// A frame in which nothing changed puts nothing on screen and costs next to nothing; the
// median is taken over the frames that were put on screen.
//
//   bench_playthrough [--runs N]            headless: SDL's software renderer into an image,
//                                           every frame drawn whole
//   bench_playthrough --window [--runs N]   a real window (under Xvfb: DISPLAY=:n), SDL's default
//                                           renderer, only what changed redrawn
//   --whole                                 with --window: every frame drawn and shown whole, the
//                                           way a loop without partial redraws draws
//   --frames FILE.csv                       also writes every frame with its breakdown
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/BoardPositions.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"
#include "toolkit/core/view.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/testing/harness.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kWindowFrames =
    60;  // a scene change's second, and the steady windows compared with it
constexpr tk::Size kDeviceFrame{1080, 1920};

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// "VmRSS" or "VmHWM" of this process, in MiB.
double residentMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0;
  }
  return 0;
}

// Runs `work`, adding its time to `total` (ms).
template <class F>
auto timed(double& total, F&& work) {
  const auto start = Clock::now();
  auto result = work();
  total += msSince(start);
  return result;
}

// Adds the time of every copy into a texture to `ms`.
class TimedUpload : public tk::TextureUpload {
 public:
  TimedUpload(std::unique_ptr<tk::TextureUpload> inner, double& ms)
      : inner_(std::move(inner)), ms_(ms) {}
  std::size_t copy(std::size_t maxBytes) override {
    return timed(ms_, [&] { return inner_->copy(maxBytes); });
  }
  bool done() const override { return inner_->done(); }
  std::shared_ptr<tk::Texture> finish() override {
    return timed(ms_, [&] { return inner_->finish(); });
  }

 private:
  std::unique_ptr<tk::TextureUpload> inner_;
  double& ms_;
};

// Passes every call on to the real renderer and notes when the frame's drawing starts and
// ends, and how long texture making and header reads take on the frame thread.
class TimingRenderer : public tk::Renderer {
 public:
  explicit TimingRenderer(tk::Renderer& inner) : inner_(inner) {}

  Clock::time_point drawStart, presentStart, presentEnd;
  double makeMs = 0;    // textures from decoded pixels, files loaded at once, text
  double headerMs = 0;  // image sizes read from file headers

  std::shared_ptr<tk::Texture> loadImage(const std::string& path) override {
    return timed(makeMs, [&] { return inner_.loadImage(path); });
  }
  std::shared_ptr<tk::Texture> renderText(const std::string& text, const std::string& fontPath,
                                          float pointSize, tk::Color3B color) override {
    return timed(makeMs, [&] { return inner_.renderText(text, fontPath, pointSize, color); });
  }
  void beginFrame(tk::Size visible) override {
    drawStart = Clock::now();
    inner_.beginFrame(visible);
  }
  void drawTexture(const tk::Texture& texture, const tk::Rect& dest, float rotationDegrees,
                   tk::Color4B tint, tk::BlendMode blend) override {
    inner_.drawTexture(texture, dest, rotationDegrees, tint, blend);
  }
  void fillFrame(tk::Color4B color) override { inner_.fillFrame(color); }
  void endFrame() override {
    presentStart = Clock::now();
    inner_.endFrame();
    presentEnd = Clock::now();
  }
  // The prefetch reads its headers on the decode workers; only the frame thread's count.
  std::optional<tk::Size> imageSize(const std::string& path) override {
    if (std::this_thread::get_id() != frameThread_) return inner_.imageSize(path);
    return timed(headerMs, [&] { return inner_.imageSize(path); });
  }
  std::unique_ptr<tk::DecodedImage> decodeImage(const std::string& path) override {
    return inner_.decodeImage(path);
  }
  DecodeThreadHooks decodeThreadHooks() const override { return inner_.decodeThreadHooks(); }
  std::shared_ptr<tk::Texture> textureFromImage(const tk::DecodedImage& image) override {
    return timed(makeMs, [&] { return inner_.textureFromImage(image); });
  }
  std::unique_ptr<tk::TextureUpload> uploadImage(const tk::DecodedImage& image) override {
    auto upload = timed(makeMs, [&] { return inner_.uploadImage(image); });
    return std::make_unique<TimedUpload>(std::move(upload), makeMs);
  }

 private:
  tk::Renderer& inner_;
  const std::thread::id frameThread_ = std::this_thread::get_id();
};

// Where frames are drawn: the headless harness, or a window of its own.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void launch() = 0;
  // Runs one frame of the director and draws it; returns when the frame is on screen.
  virtual void frame() = 0;
  // Whether the last frame put anything on screen.
  virtual bool presented() const = 0;
  // Freed textures the renderer keeps for the next images of their sizes.
  virtual std::size_t spareTextureBytes() = 0;
  // The director the frames are run by.
  virtual tk::Director& director() = 0;
  TimingRenderer& timing() { return *timing_; }

 protected:
  std::unique_ptr<TimingRenderer> timing_;
};

class HeadlessScreen : public Screen {
 public:
  // A 3:4 tablet frame at one pixel per design point: SDL's software renderer then copies
  // without scaling.
  HeadlessScreen() : harness_(tk::testing::Harness::Options{.frame = {768, 1024}}) {
    timing_ = std::make_unique<TimingRenderer>(harness_.renderer());
    harness_.director().setRenderer(timing_.get());
  }
  void launch() override {
    tk::Application::install(std::make_unique<GameApplication>());
    harness_.launch();
  }
  void frame() override {
    harness_.step(float(kFrameSeconds));
    harness_.pixel(0, 0);  // the harness draws the recorded frame when it is looked at
    timing_->presentEnd = Clock::now();
  }
  bool presented() const override { return true; }
  std::size_t spareTextureBytes() override {
    return dynamic_cast<tk::sdl::SdlRenderer&>(harness_.renderer()).spareTextureBytes();
  }
  tk::Director& director() override { return harness_.director(); }

 private:
  tk::testing::Harness harness_;
};

class WindowScreen : public Screen {
 public:
  explicit WindowScreen(bool whole) : whole_(whole) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "bench_playthrough: no display (%s)\n", SDL_GetError());
      std::exit(1);
    }
    window_ = SDL_CreateWindow("Ninepiece bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (window_ && !sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_) {
      std::fprintf(stderr, "bench_playthrough: no window (%s)\n", SDL_GetError());
      std::exit(1);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    std::printf("window 540x960 for a %gx%g device, %s video, %s renderer, %s\n",
                kDeviceFrame.width, kDeviceFrame.height, SDL_GetCurrentVideoDriver(), info.name,
                whole ? "every frame drawn whole" : "only what changed redrawn");
    renderer_ = std::make_unique<tk::sdl::SdlRenderer>(sdl_);
    timing_ = std::make_unique<TimingRenderer>(*renderer_);
  }
  ~WindowScreen() override {
    // The director's scenes and textures go while the renderer they were made with exists.
    director_.reset();
    tk::Application::destroyInstance();
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  void launch() override {
    tk::Director& director = *director_;
    director.assets().setRoot(tk::testing::buildAssetRoot());
    tk::setLogToStderr(false);  // the game's touch lines would drown the report
    director.viewSettings().defaultFrame = kDeviceFrame;
    director.setView(tk::View::create(director.viewSettings(), "Ninepiece"));
    director.setRenderer(timing_.get());
    director.setAudio(tk::sdl::makeSdlAudioPlayer(director.assets()));
    auto* app = tk::Application::install(std::make_unique<GameApplication>());
    app->initSurfaceAttributes(director);
    app->applicationDidFinishLaunching(director);
  }
  void frame() override {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {}
    if (whole_) renderer_->requestFullRedraw();
    const std::size_t before = renderer_->framesPresented();
    director_->mainLoop(float(kFrameSeconds));
    presented_ = renderer_->framesPresented() != before;
  }
  bool presented() const override { return presented_; }
  std::size_t spareTextureBytes() override { return renderer_->spareTextureBytes(); }
  tk::Director& director() override { return *director_; }

 private:
  bool whole_;
  bool presented_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<tk::sdl::SdlRenderer> renderer_;
  std::unique_ptr<tk::Director> director_ = std::make_unique<tk::Director>();
};

// Where one frame's time went, in ms.
struct FrameCost {
  double total = 0;
  double input = 0;    // touches delivered, and the scene builds they start
  double update = 0;   // timers, actions, the end of a fade, textures made ahead of the draw
  double draw = 0;     // the scene drawn (recorded, headless)
  double wait = 0;     // of the draw: waiting for decodes not yet done
  double make = 0;     // of update and draw: textures made
  double header = 0;   // of input and update: image headers read
  double present = 0;  // the frame put on screen (headless: the recorded frame drawn)
};

struct Frame {
  FrameCost cost;
  bool presented = false;  // something was put on screen
  std::string
      window;      // "next 7": the 7th next of the run; "steady 12": 12th second without a change
  int offset = 0;  // frames into its window
};

struct LevelMemory {
  int run, level;
  std::size_t textureBytes, textures, prefetchedBytes, prefetched, spareBytes;
  double residentMiB;
};

class PlayThrough {
 public:
  explicit PlayThrough(Screen& screen) : screen_(screen) {}

  void run(int runs) {
    screen_.launch();
    next_ = Clock::now();
    for (run_ = 0; run_ < runs; ++run_) {
      frames_.emplace_back();
      changeOrdinal_.clear();
      steadyOrdinal_ = 0;
      steadyLeft_ = 0;
      playScript();
    }
  }

  // Every frame of every run: run, window, offset and its breakdown in ms.
  void writeFrames(const char* path) const {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return;
    std::fprintf(out,
                 "run,window,offset,presented,total,input,header,update,draw,wait,make,present\n");
    for (std::size_t r = 0; r < frames_.size(); ++r)
      for (const Frame& f : frames_[r]) {
        const FrameCost& c = f.cost;
        std::fprintf(out, "%zu,%s,%d,%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f\n", r,
                     f.window.c_str(), f.offset, f.presented ? 1 : 0, c.total, c.input, c.header,
                     c.update, c.draw, c.wait, c.make, c.present);
      }
    std::fclose(out);
  }

  void report() const {
    std::vector<double> shown;
    std::size_t count = 0;
    for (const auto& run : frames_)
      for (const auto& f : run) {
        ++count;
        if (f.presented) shown.push_back(f.cost.total);
      }
    std::sort(shown.begin(), shown.end());
    const double median = shown[shown.size() / 2];
    std::printf(
        "%zu runs of %zu frames, %zu of %zu put on screen: median %.2f ms, 95th percentile %.2f "
        "ms, longest %.2f ms\n",
        frames_.size(), frames_.front().size(), shown.size(), count, median,
        shown[shown.size() * 95 / 100], shown.back());

    // Per window (the same second of every run), its longest frame in each run.
    std::map<std::string, std::vector<const Frame*>> longest;
    for (const auto& run : frames_) {
      std::map<std::string, const Frame*> inRun;
      for (const auto& f : run) {
        const Frame*& worst = inRun[f.window];
        if (!worst || f.cost.total > worst->cost.total) worst = &f;
      }
      for (const auto& [window, f] : inRun) longest[window].push_back(f);
    }
    struct Kind {
      int windows = 0;
      const Frame* worst = nullptr;  // the frame at the median over runs, of the worst window
      double worstMin = 0;           // that window's longest frame in its best run
      std::vector<double> medians;
    };
    std::map<std::string, Kind> kinds;
    for (auto& [window, perRun] : longest) {
      std::sort(perRun.begin(), perRun.end(),
                [](const Frame* a, const Frame* b) { return a->cost.total < b->cost.total; });
      const Frame* mid = perRun[perRun.size() / 2];
      Kind& k = kinds[window.substr(0, window.rfind(' '))];
      ++k.windows;
      k.medians.push_back(mid->cost.total);
      if (!k.worst || mid->cost.total > k.worst->cost.total)
        k.worst = mid, k.worstMin = perRun.front()->cost.total;
    }
    std::printf(
        "\nlongest frame of each second after a tap, at its median over the runs; the worst second "
        "of each kind:\n");
    std::printf("%-26s %5s %9s %7s %9s %9s %3s | %6s %6s %6s %6s %6s %6s %7s\n", "scene change",
                "count", "worst", "/median", "best run", "typical", "at", "input", "header",
                "update", "draw", "wait", "make", "present");
    bool ok = true;
    for (const auto& [kind, k] : kinds) {
      std::vector<double> m = k.medians;
      std::sort(m.begin(), m.end());
      const FrameCost& c = k.worst->cost;
      const bool steady = kind == "steady";
      const bool notAChange = steady || kind[0] == '(';
      const double ratio = c.total / median;
      std::printf(
          "%-26s %5d %6.2f ms %7.2f %6.2f ms %6.2f ms %3d | %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f "
          "%7.2f%s\n",
          steady ? "(no scene change)" : kind.c_str(), k.windows, c.total, ratio, k.worstMin,
          m[m.size() / 2], k.worst->offset, c.input, c.header, c.update, c.draw, c.wait, c.make,
          c.present,
          steady                     ? "  the machine's own noise"
          : ratio <= 2 || notAChange ? ""
                                     : "  over the limit of 2");
      if (!steady && kind[0] != '(') ok = ok && ratio <= 2;
    }
    std::printf(
        "(count: seconds of that kind in one run; typical: the median second of the kind; at: "
        "frames after\n"
        " the tap; ms of the worst frame: input with the builds it starts, of which header reads; "
        "update\n"
        " with textures made ahead; draw, of which waiting for decodes; make: textures made in "
        "update and draw)\n");
    std::printf("scene changes without a hitch: %s\n\n", ok ? "yes" : "no");

    std::printf("last run, at the level-complete popup of every level:\n");
    std::printf("%-6s %14s %9s %16s %11s %13s %12s\n", "level", "texture bytes", "textures",
                "prefetch bytes", "prefetched", "spare bytes", "resident");
    const int lastRun = memory_.back().run;
    for (const LevelMemory& m : memory_)
      if (m.run == lastRun)
        std::printf("%-6d %14zu %9zu %16zu %11zu %13zu %8.1f MiB\n", m.level, m.textureBytes,
                    m.textures, m.prefetchedBytes, m.prefetched, m.spareBytes, m.residentMiB);
    std::size_t lo = memory_.front().textureBytes, hi = lo, prefetchHi = 0, spareHi = 0;
    for (const LevelMemory& m : memory_) {
      lo = std::min(lo, m.textureBytes), hi = std::max(hi, m.textureBytes);
      prefetchHi = std::max(prefetchHi, m.prefetchedBytes);
      spareHi = std::max(spareHi, m.spareBytes);
    }
    std::printf(
        "texture memory from level to level, every run: %.1f to %.1f MiB; held for the prefetch "
        "(pixels and textures) at most %.1f MiB\n",
        lo / 1048576.0, hi / 1048576.0, prefetchHi / 1048576.0);
    std::printf(
        "freed textures kept for reuse (not in the texture memory above): at most %.1f MiB\n",
        spareHi / 1048576.0);
    double peak = residentMiB("VmHWM");
    for (const LevelMemory& m : memory_) peak = std::max(peak, m.residentMiB);
    std::printf("peak resident memory: %.1f MiB\n", peak);
  }

 private:
  template <class T>
  T* layer() const {
    tk::Scene* scene = screen_.director().runningScene();
    T* found = scene && !scene->children().empty()
                   ? dynamic_cast<T*>(scene->children().front().get())
                   : nullptr;
    if (!found) {
      std::fprintf(stderr, "bench_playthrough: the script lost its way\n");
      std::exit(1);
    }
    return found;
  }

  // Title, level selection, level 1 with a restart and a replay, next to level 24 and on to
  // the level selection, home.
  void playScript() {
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
      const tk::TextureCache& cache = screen_.director().textureCache();
      memory_.push_back({run_, level, cache.byteSize(), cache.count(), cache.prefetchedBytes(),
                         cache.prefetched().size(), screen_.spareTextureBytes(),
                         residentMiB("VmRSS")});
      if (level == 1) {
        tapMenuItem(play->popupSecondButton, "replay");
        frames(60);
        solve();
        play = layer<LevelScene1>();
      }
      tapMenuItem(play->popupButton, level < 24 ? "next" : "level -> level selection (next)");
      frames(60);
    }
    tapSprite(layer<LevelScreen>()->homeButton, "level selection -> title (home)");
    frames(60);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) frame();
  }

  void frame() {
    tk::Director& director = screen_.director();
    TimingRenderer& timing = screen_.timing();
    timing.makeMs = timing.headerMs = 0;
    const auto waitedBefore = director.textureCache().timeWaitedForDecodes();
    const auto start = Clock::now();
    const float height = director.visibleSize().height;
    for (const auto& [phase, at] : input_)
      director.eventDispatcher().dispatchTouch(phase, 0, {at.x, height - at.y});
    input_.clear();
    const auto inputEnd = Clock::now();
    timing.drawStart = timing.presentStart = timing.presentEnd = Clock::time_point{};
    screen_.frame();
    const auto end = Clock::now();
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    FrameCost c;
    c.total = ms(start, end);
    c.input = ms(start, inputEnd);
    if (timing.drawStart != Clock::time_point{}) {
      c.update = ms(inputEnd, timing.drawStart);
      c.draw = ms(timing.drawStart, timing.presentStart);
      c.present = ms(timing.presentStart, end);
    } else {
      c.update = ms(inputEnd, end);  // nothing drawn
    }
    c.wait = std::chrono::duration<double, std::milli>(
                 director.textureCache().timeWaitedForDecodes() - waitedBefore)
                 .count();
    c.make = timing.makeMs;
    c.header = timing.headerMs;

    Frame f;
    f.cost = c;
    f.presented = screen_.presented();
    if (changeFramesLeft_ > 0) {
      f.window = change_;
      f.offset = kWindowFrames - changeFramesLeft_--;
      steadyLeft_ = 0;
    } else {
      if (steadyLeft_ == 0) steadyLeft_ = kWindowFrames, ++steadyOrdinal_;
      f.window = "steady " + std::to_string(steadyOrdinal_);
      f.offset = kWindowFrames - steadyLeft_--;
    }
    frames_.back().push_back(std::move(f));
    next_ +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    if (next_ < Clock::now())
      next_ = Clock::now();  // a late frame does not make the next ones rush
    std::this_thread::sleep_until(next_);
  }

  // The frames of the next second belong to the `kind`th window of that kind.
  void beginWindow(const std::string& kind) {
    change_ = kind + " " + std::to_string(++changeOrdinal_[kind]);
    changeFramesLeft_ = kWindowFrames;
  }

  // A tap at a world point; with a kind, the frames of the next second belong to that change.
  void tap(tk::Vec2 at, const char* change) {
    if (change) beginWindow(change);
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
      const tk::Vec2 to{BOARD_POSITIONS[k].x * play->screenScaleX,
                        BOARD_POSITIONS[k].y * play->screenScaleY};
      input_.push_back({tk::TouchPhase::Began, from});
      frame();
      for (int i = 1; i <= 8; ++i) {
        input_.push_back({tk::TouchPhase::Moved,
                          {from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8}});
        frame();
      }
      input_.push_back({tk::TouchPhase::Ended, to});
      if (k == 8) beginWindow("(level-complete popup)");
      frame();
    }
    frames(70);  // 0.4 s to the completion test, 0.5 s more to the popup
  }

  Screen& screen_;
  Clock::time_point next_;
  int run_ = 0;
  std::vector<std::pair<tk::TouchPhase, tk::Vec2>> input_;
  std::vector<std::vector<Frame>> frames_;  // per run
  std::string change_;
  int changeFramesLeft_ = 0;
  std::map<std::string, int> changeOrdinal_;
  int steadyOrdinal_ = 0;
  int steadyLeft_ = 0;
  std::vector<LevelMemory> memory_;
};

}  // namespace

int main(int argc, char** argv) {
  bool window = false;
  bool whole = false;
  int runs = 3;
  const char* framesPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0)
      window = true;
    else if (std::strcmp(argv[i], "--whole") == 0)
      whole = true;
    else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
      framesPath = argv[++i];
    else {
      std::fprintf(
          stderr, "usage: bench_playthrough [--window [--whole]] [--runs N] [--frames FILE.csv]\n");
      return 2;
    }
  }
  if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::unique_ptr<Screen> screen;
  if (window)
    screen = std::make_unique<WindowScreen>(whole);
  else
    screen = std::make_unique<HeadlessScreen>();
  // NINEPIECE_PREFETCH=off, as the game takes it: the same play-through without the prefetch.
  if (const char* prefetch = std::getenv("NINEPIECE_PREFETCH"))
    screen->director().textureCache().setPrefetching(std::string_view(prefetch) != "off");
  PlayThrough play(*screen);
  play.run(runs);
  play.report();
  if (framesPath) play.writeFrames(framesPath);
  return 0;
}
