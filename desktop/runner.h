// The desktop host of the frame loop: a window shaped like a phone or tablet, SDL's event
// wait and the wall clock, and the lifecycle calls of the installed tk::Application.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/geometry.h"

namespace tk::sdl {

struct RunOptions {
  // The device's frame in pixels: the view's frame size, so the fit is the device's. The
  // window has this shape, scaled down to fit the screen.
  Size frame{1080, 1920};
  // The director's asset folder; empty: the working folder.
  std::string assetRoot;
  std::string title = "Ninepiece";
  // Stop after this many seconds of wall time (0: run until the window closes or quit()).
  float quitAfterSeconds = 0;
  // Write a PNG of the window's frame once `screenshotAfterSeconds` have passed, then go on.
  std::string screenshotPath;
  float screenshotAfterSeconds = 0;
  // false: frames run back to back, each handed one nominal frame (scripted checks).
  bool pace = true;
  // Start fullscreen (F11 switches at any time).
  bool fullscreen = false;
  // Log "runner: first frame presented" once the first frame is on screen (start-up timing).
  bool reportFirstFrame = false;
  // Kiosk: fullscreen, and the ways out of the game (F11, closing the window, the host's
  // quit) do nothing; holding Ctrl+Alt+Q for two seconds quits.
  bool kiosk = false;
  // The application's own launch options that were given (Application::launchOptions).
  std::vector<std::string> applicationOptions;
};

// The largest side of a frame, in pixels, that --frame accepts.
constexpr int kMaxFrameSide = 16384;
// The longest time, in seconds, that --quit-after and --screenshot accept.
constexpr double kMaxRunSeconds = 1e6;

// What a command line asks for: a run with `options`, or, when `exitCode` is set, no run at
// all, because --help printed the options (0) or an argument was refused (2).
struct CommandLine {
  RunOptions options;
  std::optional<int> exitCode;
};

// Parses "--frame WxH", "--device phone|tablet|10:16", "--assets DIR", "--quit-after S",
// "--screenshot FILE[@S]", "--report-first-frame", "--fullscreen", "--kiosk", the installed
// application's own launch options and "--help". The first
// unknown argument, missing value or value out of range is logged in one line that names the
// option and the value, and ends the parse. Numbers are read the same way in every locale.
CommandLine parseCommandLine(int argc, char** argv);

// Builds a director, current while the run lasts, asks the application for its surface
// attributes, creates the window and installs the view, calls applicationDidFinishLaunching,
// then runs frames until the window closes or quit(). Returns the process exit code: 0, or 1
// when the asset folder is not the application's (Application::firstAssets) or there is no
// display. Requires Application::instance(); the director and its scenes are destroyed on the
// way out. Runs on the calling thread (a JNI native method may call it) and may be called
// again afterwards.
int runApplication(const RunOptions& options);

// Ends the running loop after the current frame (any thread).
void quit();

}  // namespace tk::sdl
