// The desktop runner: its options, a short run on SDL's dummy display, and a run with no display.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "desktop/runner.h"
#include "fixtures.h"
#include "toolkit/core/application.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/core/scene.h"

using tk::sdl::RunOptions;

namespace {

// Captures the log for one test, quietly.
class LogCapture {
 public:
  // The sink holds this object's address, so a capture has to stay where it was built until its
  // destructor takes the sink away. Lines arrive in the order they were logged, which lets a test
  // compare the whole vector.
  LogCapture() {
    tk::setLogSink([this](const std::string& line) { lines.push_back(line); });
    tk::setLogToStderr(false);
  }
  // Puts in an empty sink and turns stderr back on, whatever was set before. Captures therefore
  // don't nest: an inner one going out of scope would leave an outer one hearing nothing more.
  ~LogCapture() {
    tk::setLogSink({});
    tk::setLogToStderr(true);
  }
  // Counts lines that contain the text, not occurrences: a line holding it twice adds one, since
  // each comparison contributes 0 or 1.
  std::size_t count(const std::string& text) const {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// Puts a program name in front, because the parser takes a main-style argv whose first entry is
// not an option. The vector is a copy, so the insertion leaves the caller's list alone and the
// same list can still be given to joined() for the trace.
tk::sdl::CommandLine parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ninepiece");
  return tk::sdl::parseCommandLine(int(args.size()), const_cast<char**>(args.data()));
}

std::string joined(const std::vector<const char*>& args) {
  std::string text;
  for (const char* a : args) text += std::string(text.empty() ? "" : " ") + a;
  return text;
}

TEST(CommandLine, TakesEveryOptionWithItsValue) {
  const struct {
    std::vector<const char*> args;
    tk::Size frame;
  } frames[] = {
      {{}, {1080, 1920}},
      {{"--device", "tablet"}, {1536, 2048}},
      {{"--device", "3:4"}, {1536, 2048}},
      {{"--device", "10:16"}, {800, 1280}},
      {{"--device", "phone"}, {1080, 1920}},
      {{"--frame", "600x800"}, {600, 800}},
      {{"--frame", "1x16384"}, {1, 16384}},
      {{"--device", "tablet", "--frame", "600x800"}, {600, 800}},
  };
  // With no arguments the frame is 1080x1920, the same as for "phone". "tablet" and "3:4" are two
  // spellings of 1536x2048, and an explicit --frame wins over the --device before it: tablet then
  // 600x800 gives 600x800.
  for (const auto& c : frames) {
    SCOPED_TRACE(joined(c.args));
    const tk::sdl::CommandLine line = parse(c.args);
    EXPECT_FALSE(line.exitCode);
    EXPECT_EQ(line.options.frame, c.frame);
  }

  const tk::sdl::CommandLine line =
      parse({"--assets", "/a/b", "--quit-after", "2.5", "--screenshot", "/tmp/x@y.png@1.5",
             "--report-first-frame"});
  ASSERT_FALSE(line.exitCode);
  EXPECT_EQ(line.options.assetRoot, "/a/b");
  EXPECT_FLOAT_EQ(line.options.quitAfterSeconds, 2.5f);
  EXPECT_EQ(line.options.screenshotPath, "/tmp/x@y.png");
  EXPECT_FLOAT_EQ(line.options.screenshotAfterSeconds, 1.5f);
  EXPECT_TRUE(line.options.reportFirstFrame);

  // Without an '@' the whole value is the file name and the delay is 0. A --quit-after of 0 is
  // accepted too, being the lower end of the permitted range.
  const tk::sdl::CommandLine plain = parse({"--screenshot", "shot.png", "--quit-after", "0"});
  EXPECT_EQ(plain.options.screenshotPath, "shot.png");
  EXPECT_EQ(plain.options.screenshotAfterSeconds, 0);
  EXPECT_EQ(plain.options.quitAfterSeconds, 0);
  EXPECT_FALSE(plain.options.reportFirstFrame);
}

// Every refused argument ends the parse with exit code 2 and exactly one line, which names
// the option and the value.
TEST(CommandLine, RefusesEachBadArgumentInOneLine) {
  // A following argument that starts with "--" counts as a missing value, while "-5x800" and "-1"
  // are taken as values and fail on range. Numbers too big for their type, such as 99999999999 or
  // 1e400, must get the range message too and not wrap or pass as something else. Text after a
  // number, as in "5s" or "600x800x2", spoils the whole value.
  const struct {
    std::vector<const char*> args;
    const char* line;
  } cases[] = {
      {{"--frame"}, "--frame needs a value WxH"},
      {{"--frame", "--quit-after", "5"}, "--frame needs a value WxH, not --quit-after"},
      {{"--assets", "--device", "phone"}, "--assets needs a value DIR, not --device"},
      {{"--frame", "99999999999x100"},
       "--frame \"99999999999x100\": each side must be from 1 to 16384 pixels"},
      {{"--frame", "100x99999999999999999999999"},
       "--frame \"100x99999999999999999999999\": each side must be from 1 to 16384 pixels"},
      {{"--frame", "16385x100"}, "--frame \"16385x100\": each side must be from 1 to 16384 pixels"},
      {{"--frame", "0x800"}, "--frame \"0x800\": each side must be from 1 to 16384 pixels"},
      {{"--frame", "-5x800"}, "--frame \"-5x800\": each side must be from 1 to 16384 pixels"},
      {{"--frame", "600x"}, "--frame \"600x\": not a size WxH (for example 1080x1920)"},
      {{"--frame", "600x800x2"}, "--frame \"600x800x2\": not a size WxH (for example 1080x1920)"},
      {{"--frame", "600.5x800"}, "--frame \"600.5x800\": not a size WxH (for example 1080x1920)"},
      {{"--frame", " 600x800"}, "--frame \" 600x800\": not a size WxH (for example 1080x1920)"},
      {{"--device", "watch"},
       "--device \"watch\": not a device (phone, tablet, 9:16, 3:4 or 10:16)"},
      {{"--assets", ""}, "--assets \"\": not a folder"},
      {{"--quit-after", "-1"}, "--quit-after \"-1\": seconds must be from 0 to 1e+06"},
      {{"--quit-after", "1e7"}, "--quit-after \"1e7\": seconds must be from 0 to 1e+06"},
      {{"--quit-after", "1e400"}, "--quit-after \"1e400\": seconds must be from 0 to 1e+06"},
      {{"--quit-after", "2,5"}, "--quit-after \"2,5\": not a number of seconds (for example 2.5)"},
      {{"--quit-after", "soon"},
       "--quit-after \"soon\": not a number of seconds (for example 2.5)"},
      {{"--quit-after", "inf"}, "--quit-after \"inf\": not a number of seconds (for example 2.5)"},
      {{"--quit-after", "5s"}, "--quit-after \"5s\": not a number of seconds (for example 2.5)"},
      {{"--screenshot", "shot.png@soon"},
       "--screenshot \"shot.png@soon\": not a number of seconds (for example 2.5)"},
      {{"--screenshot", "@2"}, "--screenshot \"@2\": no file name before the '@'"},
      {{"--bogus"}, "unknown argument \"--bogus\" (--help lists the options)"},
      {{"--device", "phone", "tablet"}, "unknown argument \"tablet\" (--help lists the options)"},
      {{"--report-first-frame=yes"},
       "unknown argument \"--report-first-frame=yes\" (--help lists the options)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joined(c.args));
    // A fresh capture for each case, so the comparison with a one-element vector also proves that
    // the refusal logged nothing else.
    LogCapture log;
    const tk::sdl::CommandLine line = parse(c.args);
    EXPECT_EQ(line.exitCode, 2);
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  }
}

TEST(CommandLine, HelpListsEveryOptionAndAsksForNoRun) {
  // Help goes to stdout and not to the log, so both are captured: the text is searched for the
  // options and the log must stay empty.
  LogCapture log;
  ::testing::internal::CaptureStdout();
  // The bad argument stands after --help on purpose. Exit code 0 and an empty log show that the
  // parse ended at --help and did not go on to refuse "--bogus" with code 2.
  const tk::sdl::CommandLine line = parse({"--frame", "600x800", "--help", "--bogus"});
  const std::string help = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(line.exitCode, 0);
  EXPECT_TRUE(log.lines.empty());
  for (const char* option : {"--device NAME", "--frame WxH", "--assets DIR", "--quit-after S",
                             "--screenshot FILE[@S]", "--report-first-frame", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option << " in:\n" << help;
}

// An application with a launch option of its own, noting when each call comes.
class OptionsApp : public sdltest::ProbeApp {
 public:
  std::vector<tk::LaunchOption> launchOptions() const override {
    return {{"--calm", "a switch of the application's own"}};
  }
  // Writes into the same list as the start-up calls noted by ProbeApp, so one comparison checks
  // both that the option arrived and that it came before the launch.
  void applyLaunchOption(const std::string& name) override { calls.push_back("apply " + name); }
};

TEST(CommandLine, TakesTheApplicationsOwnOptionsAndKiosk) {
  {
    // This part runs before an application is installed, when "--calm" is unknown and refused with
    // code 2. The inner scope ends the capture of that refusal before the rest of the test.
    LogCapture log;
    EXPECT_EQ(parse({"--calm"}).exitCode, 2) << "no application: nobody knows --calm";
  }
  // Must come before the parse: the parser accepts "--calm" only because the installed application
  // lists it. The parse merely collects the name in applicationOptions; applying it is left to the
  // run.
  tk::Application::install(std::make_unique<OptionsApp>());
  const tk::sdl::CommandLine line = parse({"--calm", "--kiosk", "--device", "tablet"});
  ASSERT_FALSE(line.exitCode);
  EXPECT_EQ(line.options.applicationOptions, std::vector<std::string>{"--calm"});
  EXPECT_TRUE(line.options.kiosk);
  EXPECT_TRUE(line.options.fullscreen) << "a kiosk fills the screen";
  EXPECT_FALSE(parse({}).options.kiosk);

  ::testing::internal::CaptureStdout();
  parse({"--help"});
  const std::string help = ::testing::internal::GetCapturedStdout();
  for (const char* option :
       {"--kiosk", "Ctrl+Alt+Q", "--calm", "a switch of the application's own"})
    EXPECT_NE(help.find(option), std::string::npos) << option << " in:\n" << help;
  // The instance is global, so each test that installs one removes it again. A leftover would make
  // "--calm" known to a later parse, or give an application to the test that expects none.
  tk::Application::destroyInstance();
}

// A node that notes its own end.
class Farewell : public tk::Node {
 public:
  // Keeps a reference to the caller's flag, which must outlive the node. Here the flag is a member
  // of the application, which is still there when the runner destroys the scene.
  Farewell(tk::Director& director, bool& gone) : Node(director), gone_(gone) {}
  ~Farewell() override { gone_ = true; }

 private:
  bool& gone_;
};

// Quits from inside the game after a few frames, noting each frame's delta.
class QuittingApp : public sdltest::ProbeApp {
 public:
  bool applicationDidFinishLaunching(tk::Director& director) override {
    ProbeApp::applicationDidFinishLaunching(director);
    tk::Scene* scene = director.runningScene();
    scene->addChild(std::make_unique<Farewell>(director, sceneGone));
    // The quit comes from inside the third update. The test expects exactly three deltas, so a
    // request made during a frame must let no further update through.
    scene->scheduleUpdate([this](float dt) {
      deltas.push_back(dt);
      if (deltas.size() == 3) tk::sdl::quit();
    });
    return true;
  }
  std::vector<float> deltas;
  bool sceneGone = false;
};

// A few unpaced frames on SDL's dummy display: the view has the device's frame before
// start-up, the first delta is one nominal frame, and the screenshot shows the frame.
// Pushes events into SDL's queue from inside the game, as a window or the host would.
class KioskProbeApp : public OptionsApp {
 public:
  bool applicationDidFinishLaunching(tk::Director& director) override {
    ProbeApp::applicationDidFinishLaunching(director);
    director.runningScene()->scheduleUpdate([this](float) {
      // Counts before calling the hook, so onFrame sees 1 in the first update and a check for
      // frame 3 means the third.
      ++frames;
      onFrame();
    });
    return true;
  }
  // Starts as a function that does nothing, because calling an empty std::function throws. Tests
  // replace it after installing the application and before starting the run.
  std::function<void()> onFrame = [] {};
  int frames = 0;
};

// The event starts zeroed and gets a scancode but no keycode, so the key is recognisable by its
// scancode alone. The state is set to agree with the event type, as it would be for a real key.
void pushKey(SDL_EventType type, SDL_Scancode code, Uint16 mod) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&event);  // stamps the event with SDL's present time
}

// In kiosk mode the window's close request, F11 and the host's quit (the title's Back on the
// desktop) leave the game running (tests/window shows F11 in a real window); the launch options
// reach the application before start-up.
TEST(Runner, KioskKeepsRunningThroughEveryWayOut) {
  LogCapture log;
  auto* app = tk::Application::install(std::make_unique<KioskProbeApp>());
  // All three ways out are tried within the third frame, and the early return keeps them from
  // being repeated in later ones. The log is expected to mention the refusal once, not once for
  // each attempt.
  app->onFrame = [app] {
    if (app->frames != 3) return;
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE);
    tk::sdl::quit();
  };
  RunOptions options;
  options.frame = {600, 800};
  options.kiosk = true;
  options.applicationOptions = {"--calm"};
  // The time limit still works in kiosk mode and is what ends this run. Half a second leaves room
  // for frames beyond the third, which the check on the frame count needs.
  options.quitAfterSeconds = 0.5f;

  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  EXPECT_EQ(app->calls, (std::vector<std::string>{"initSurfaceAttributes", "apply --calm",
                                                  "applicationDidFinishLaunching"}));
  EXPECT_GT(app->frames, 3) << "the game ran on after the close, F11 and quit";
  EXPECT_EQ(log.count("kiosk mode keeps the game open"), 1u);
  tk::Application::destroyInstance();

  // Out of kiosk mode the host's quit ends the run again.
  auto* plain = tk::Application::install(std::make_unique<KioskProbeApp>());
  plain->onFrame = [plain] {
    if (plain->frames == 3) tk::sdl::quit();
  };
  // The other options stay as they were, so kiosk mode is what makes the difference. The quit must
  // now stop the game at exactly frame 3; the 5 seconds are a backstop that keeps a failing run
  // from hanging.
  options.kiosk = false;
  options.quitAfterSeconds = 5;
  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  EXPECT_EQ(plain->frames, 3);
  tk::Application::destroyInstance();
}

// The parent's chord quits a kiosk run once held for two seconds; let go earlier, it does not.
TEST(Runner, KioskQuitsWhenTheChordIsHeldForTwoSeconds) {
  LogCapture log;
  auto* app = tk::Application::install(std::make_unique<KioskProbeApp>());
  constexpr Uint16 kChord = KMOD_LCTRL | KMOD_LALT;
  Uint32 heldFrom = 0;
  app->onFrame = [&] {
    // Press and release are queued in the same frame, so the chord is held for next to no time. If
    // the release did not cancel it, the two seconds would be counted from this press and not from
    // the one in frame 4.
    if (app->frames == 2) {  // a short press, let go at once
      pushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, kChord);
      pushKey(SDL_KEYUP, SDL_SCANCODE_Q, kChord);
    }
    if (app->frames == 4) {
      // Read before the key is pushed, so the time measured from here cannot come out shorter than
      // the time the chord was held.
      heldFrom = SDL_GetTicks();
      pushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, kChord);
    }
  };
  RunOptions options;
  options.frame = {600, 800};
  options.kiosk = true;
  // A limit far above the two seconds needed. The check for less than 15 seconds then tells a run
  // ended by the chord from one that ran into the limit.
  options.quitAfterSeconds = 20;
  const auto started = std::chrono::steady_clock::now();

  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  const double ran =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(log.count("kiosk chord held, quitting"), 1u);
  EXPECT_GE(SDL_GetTicks() - heldFrom, 2000u);
  EXPECT_LT(ran, 15) << "the chord, not the time limit, ended the run";
  tk::Application::destroyInstance();
}

TEST(Runner, RunsFramesUntilQuitAndWritesAScreenshot) {
  sdltest::TempDir dir;
  LogCapture log;
  // The Application keeps ownership and the pointer is borrowed. It remains valid after the run,
  // so the deltas and flags can be read, until destroyInstance() at the end.
  auto* app = tk::Application::install(std::make_unique<QuittingApp>());
  RunOptions options;
  options.frame = {600, 800};
  options.pace = false;
  options.screenshotPath = dir.file("shot.png");

  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  EXPECT_EQ(app->calls,
            (std::vector<std::string>{"initSurfaceAttributes", "applicationDidFinishLaunching"}));
  EXPECT_EQ(app->frameAtLaunch, (tk::Size{600, 800}));
  ASSERT_EQ(app->deltas.size(), 3u);
  // One nominal frame is 1/60 s, about 0.0167. Only the first delta is checked, since the later
  // ones depend on how fast the unpaced loop runs.
  EXPECT_NEAR(app->deltas[0], 1.0 / 60, 1e-6);
  EXPECT_TRUE(app->sceneGone) << "the running scene is destroyed on the way out";

  SDL_Surface* shot = IMG_Load(options.screenshotPath.c_str());
  ASSERT_TRUE(shot) << IMG_GetError();
  EXPECT_GT(shot->w, 0);
  // Compares the shape and not the size, as the picture need not have the frame's pixel count:
  // 300x400 would pass as well as 600x800, both being 0.75. The cast avoids an integer division,
  // which would give 0.
  EXPECT_NEAR(double(shot->w) / shot->h, 600.0 / 800, 0.01);
  SDL_FreeSurface(shot);
  tk::Application::destroyInstance();
}

// A node that counts the frames that visit it (every frame the director steps).
class FrameCounter : public tk::Node {
 public:
  FrameCounter(tk::Director& director, int& frames) : Node(director), frames_(frames) {}
  // Draws nothing and only counts, so the node adds no movement that would itself keep the loop
  // awake.
  void draw(tk::Renderer&, const tk::Affine&, std::uint8_t) override { ++frames_; }

 private:
  int& frames_;
};

// With nothing moving, only a timer waiting, the paced loop sleeps until the timer is due
// instead of stepping 60 idle frames a second; the timer still runs on time.
class TickingApp : public sdltest::ProbeApp {
 public:
  bool applicationDidFinishLaunching(tk::Director& director) override {
    ProbeApp::applicationDidFinishLaunching(director);
    tk::Scene* scene = director.runningScene();
    scene->addChild(std::make_unique<FrameCounter>(director, frames));
    // Ticks fall due at about 0.2, 0.4 and 0.6 seconds, and the third one quits. At 60 frames a
    // second that stretch would hold about 36 frames, well above the 20 the test allows.
    scene->schedule(
        "tick",
        [this](float) {
          if (++ticks == 3) tk::sdl::quit();
        },
        0.2f);
    return true;
  }
  int frames = 0;
  int ticks = 0;
};

TEST(Runner, IdleLoopSleepsUntilTheNextTimerIsDue) {
  LogCapture log;
  auto* app = tk::Application::install(std::make_unique<TickingApp>());
  RunOptions options;
  options.frame = {600, 800};
  options.quitAfterSeconds = 5;
  options.reportFirstFrame = true;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(tk::sdl::runApplication(options), 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(app->ticks, 3);
  // The ticks need about 0.6 seconds, so 2 leaves slack for start-up and still lies well below the
  // 5 second limit. A loop that overslept its timer would fail here, and one that never slept
  // would fail on the frame count.
  EXPECT_LT(seconds, 2.0) << "the ticks came on time";
  EXPECT_LT(app->frames, 20) << "about 36 frames would have been stepped at 60 a second";
  EXPECT_EQ(log.count("runner: first frame presented"), 1u);
  tk::Application::destroyInstance();
}

// Reads "title.png" and "play.png" first; quits as soon as it has launched.
class FolderApp : public sdltest::ProbeApp {
 public:
  std::vector<std::string> firstAssets() const override { return {"title.png", "play.png"}; }
  bool applicationDidFinishLaunching(tk::Director& director) override {
    ProbeApp::applicationDidFinishLaunching(director);
    // Asks to quit during the launch itself, so an accepted folder gives a run that ends at once
    // with code 0.
    tk::sdl::quit();
    return true;
  }
};

// A folder that cannot be the application's is refused in one line before a window opens;
// one that holds any of its first files runs, even with the others missing.
TEST(Runner, RefusesAnAssetFolderThatIsNotTheApplications) {
  sdltest::TempDir dir;
  std::filesystem::create_directories(dir.path() / "empty");
  std::filesystem::create_directories(dir.path() / "other");
  // An image whose name is not among the first assets: the folder isn't empty, yet it must be
  // refused with the same message as the empty one.
  sdltest::writeSolidPng(dir, "other/thumb.png", 4, 4, {1, 2, 3, 255});
  std::filesystem::create_directories(dir.path() / "partial");
  // Holds the second of the two first assets and lacks "title.png", so one match is enough and it
  // need not be the first name listed.
  sdltest::writeSolidPng(dir, "partial/play.png", 4, 4, {1, 2, 3, 255});
  sdltest::writeSolidPng(dir, "file.png", 4, 4, {1, 2, 3, 255});
  const std::string root = dir.path().string();
  const struct {
    std::string folder;
    int code;
    std::string line;  // "" for a run
  } cases[] = {
      {root + "/missing", 1, "runner: asset folder \"" + root + "/missing\" does not exist"},
      {root + "/file.png", 1, "runner: asset folder \"" + root + "/file.png\" is not a folder"},
      {root + "/empty", 1,
       "runner: asset folder \"" + root +
           "/empty\" holds none of the game's files (title.png, play.png)"},
      {root + "/other", 1,
       "runner: asset folder \"" + root +
           "/other\" holds none of the game's files (title.png, play.png)"},
      {root + "/partial", 0, ""},
      {root + "/partial/", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    LogCapture log;
    auto* app = tk::Application::install(std::make_unique<FolderApp>());
    RunOptions options;
    options.assetRoot = c.folder;
    options.pace = false;
    EXPECT_EQ(tk::sdl::runApplication(options), c.code);
    if (c.line.empty()) {
      // An accepted folder goes through the full start-up. Other log lines are allowed here, so
      // only the absence of a folder complaint is checked.
      EXPECT_EQ(app->calls, (std::vector<std::string>{"initSurfaceAttributes",
                                                      "applicationDidFinishLaunching"}));
      EXPECT_EQ(log.count("asset folder"), 0u);
    } else {
      // Not even initSurfaceAttributes, the first call of a normal run, may have been made when
      // the folder is refused.
      EXPECT_TRUE(app->calls.empty()) << "nothing of the application ran";
      EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    }
    tk::Application::destroyInstance();
  }
}

TEST(Runner, WithoutADisplayLogsWhyAndReturnsOne) {
  LogCapture log;
  sdltest::registerProbeApp();
  // Override priority makes the hint win over an SDL_VIDEODRIVER environment variable, which would
  // otherwise still supply a working display.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-display", SDL_HINT_OVERRIDE);
  const int code = tk::sdl::runApplication(RunOptions{});
  // Reset before any check, so the bogus driver name does not carry over into later tests in the
  // same process.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(log.count("no display"), 1u);
  tk::Application::destroyInstance();
}

TEST(Runner, WithoutAnApplicationReturnsOne) {
  LogCapture log;
  // Nothing is installed here, which relies on the other tests having destroyed their instances.
  // The runner must report this with code 1 and one log line.
  EXPECT_EQ(tk::sdl::runApplication(RunOptions{}), 1);
  EXPECT_EQ(log.count("no application"), 1u);
}

}  // namespace
