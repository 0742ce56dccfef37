// The desktop runner: its options, a short run on SDL's dummy display, and a run with no display.
#include <gtest/gtest.h>

#include <chrono>

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "fixtures.h"
#include "toolkit/director.h"
#include "toolkit/log.h"
#include "toolkit/scene.h"
#include "toolkit/sdl/runner.h"

using tk::sdl::RunOptions;

namespace {

RunOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ninepiece");
  return tk::sdl::parseRunOptions(int(args.size()), const_cast<char**>(args.data()));
}

TEST(RunOptions, ParsesDevicesFramesAndScriptedRuns) {
  const struct {
    std::vector<const char*> args;
    tk::Size frame;
  } frames[] = {
      {{}, {1080, 1920}},
      {{"--device", "tablet"}, {1536, 2048}},
      {{"--device", "10:16"}, {800, 1280}},
      {{"--device", "phone"}, {1080, 1920}},
      {{"--frame", "600x800"}, {600, 800}},
      {{"--frame", "600x"}, {1080, 1920}},
      {{"--frame", "-5x800"}, {1080, 1920}},
      {{"--device", "watch"}, {1080, 1920}},
      {{"--frame"}, {1080, 1920}},
  };
  for (const auto& c : frames) {
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.back());
    EXPECT_EQ(parse(c.args).frame, c.frame);
  }

  const RunOptions o = parse({"--bogus", "--assets", "/a/b", "--quit-after", "2.5", "--screenshot", "/tmp/x.png@1.5"});
  EXPECT_EQ(o.assetRoot, "/a/b");
  EXPECT_FLOAT_EQ(o.quitAfterSeconds, 2.5f);
  EXPECT_EQ(o.screenshotPath, "/tmp/x.png");
  EXPECT_FLOAT_EQ(o.screenshotAfterSeconds, 1.5f);

  EXPECT_EQ(parse({"--screenshot", "shot.png"}).screenshotPath, "shot.png");
  EXPECT_EQ(parse({"--screenshot", "shot.png@soon"}).screenshotPath, "");
  EXPECT_FLOAT_EQ(parse({"--quit-after", "-1"}).quitAfterSeconds, 0);
  EXPECT_TRUE(parse({"--report-first-frame"}).reportFirstFrame);
  EXPECT_FALSE(parse({}).reportFirstFrame);
}

// Quits from inside the game after a few frames, noting each frame's delta.
class QuittingApp : public sdltest::ProbeApp {
 public:
  bool applicationDidFinishLaunching() override {
    ProbeApp::applicationDidFinishLaunching();
    tk::Director::instance().runningScene()->scheduleUpdate([this](float dt) {
      deltas.push_back(dt);
      if (deltas.size() == 3) tk::sdl::quit();
    });
    return true;
  }
  std::vector<float> deltas;
};

// Captures the log for one test, quietly.
class LogCapture {
 public:
  LogCapture() {
    tk::setLogSink([this](const std::string& line) { lines.push_back(line); });
    tk::setLogToStderr(false);
  }
  ~LogCapture() {
    tk::setLogSink({});
    tk::setLogToStderr(true);
  }
  std::size_t count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// A few unpaced frames on SDL's dummy display: the view has the device's frame before
// start-up, the first delta is one nominal frame, and the screenshot shows the frame.
TEST(Runner, RunsFramesUntilQuitAndWritesAScreenshot) {
  sdltest::TempDir dir;
  LogCapture log;
  auto* app = std::make_unique<QuittingApp>().release();  // the registry owns it
  RunOptions options;
  options.frame = {600, 800};
  options.pace = false;
  options.screenshotPath = dir.file("shot.png");

  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"initSurfaceAttributes", "applicationDidFinishLaunching"}));
  EXPECT_EQ(app->frameAtLaunch, (tk::Size{600, 800}));
  ASSERT_EQ(app->deltas.size(), 3u);
  EXPECT_NEAR(app->deltas[0], 1.0 / 60, 1e-6);
  EXPECT_EQ(tk::Director::instance().runningScene(), nullptr) << "the director is reset on the way out";

  SDL_Surface* shot = IMG_Load(options.screenshotPath.c_str());
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_GT(shot->w, 0);
  EXPECT_NEAR(double(shot->w) / shot->h, 600.0 / 800, 0.01);
  SDL_FreeSurface(shot);
  tk::Application::destroyInstance();
}

// A node that counts the frames that visit it (every frame the director steps).
class FrameCounter : public tk::Node {
 public:
  explicit FrameCounter(int& frames) : frames_(frames) {}
  void draw(tk::Renderer&, const tk::Affine&, std::uint8_t) override { ++frames_; }

 private:
  int& frames_;
};

// With nothing moving, only a timer waiting, the paced loop sleeps until the timer is due
// instead of stepping 60 idle frames a second; the timer still runs on time.
class TickingApp : public sdltest::ProbeApp {
 public:
  bool applicationDidFinishLaunching() override {
    ProbeApp::applicationDidFinishLaunching();
    tk::Scene* scene = tk::Director::instance().runningScene();
    scene->addChild(std::make_unique<FrameCounter>(frames));
    scene->schedule("tick", [this](float) {
      if (++ticks == 3) tk::sdl::quit();
    }, 0.2f);
    return true;
  }
  int frames = 0;
  int ticks = 0;
};

TEST(Runner, IdleLoopSleepsUntilTheNextTimerIsDue) {
  LogCapture log;
  auto* app = std::make_unique<TickingApp>().release();
  RunOptions options;
  options.frame = {600, 800};
  options.quitAfterSeconds = 5;
  options.reportFirstFrame = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(app->ticks, 3);
  EXPECT_LT(seconds, 2.0) << "the ticks came on time";
  EXPECT_LT(app->frames, 20) << "about 36 frames would have been stepped at 60 a second";
  EXPECT_EQ(log.count("runner: first frame presented"), 1u);
  tk::Application::destroyInstance();
}

TEST(Runner, WithoutADisplayLogsWhyAndReturnsOne) {
  LogCapture log;
  sdltest::registerProbeApp();
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-display", SDL_HINT_OVERRIDE);
  const int code = tk::sdl::runApplication(RunOptions{});
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(log.count("no display"), 1u);
  tk::Application::destroyInstance();
}

TEST(Runner, WithoutAnApplicationReturnsOne) {
  LogCapture log;
  EXPECT_EQ(tk::sdl::runApplication(RunOptions{}), 1);
  EXPECT_EQ(log.count("no application"), 1u);
}

}  // namespace
