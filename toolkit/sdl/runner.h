// The desktop frame loop over SDL2: a window sized like a phone or tablet, the renderer,
// audio, input and the lifecycle calls of the registered tk::Application.
#pragma once

#include <string>

#include "toolkit/geometry.h"

namespace tk::sdl {

struct RunOptions {
  // The device's frame in pixels; the window is this shape, scaled down to fit the screen.
  Size frame{1080, 1920};
  std::string assetRoot;
  std::string title = "Ninepiece";
  // Stop after this many seconds (0: run until the window closes or quit() is called).
  float quitAfterSeconds = 0;
  // Write a PNG of the frame on show after `screenshotAfterSeconds`, then go on.
  std::string screenshotPath;
  float screenshotAfterSeconds = 0;
};

// Parses "--frame WxH", "--device phone|tablet|10:16", "--assets DIR", "--quit-after S",
// "--screenshot FILE@S". Unknown arguments are reported on stderr and ignored.
RunOptions parseRunOptions(int argc, char** argv);

// Creates the window and view, asks the application for its surface attributes, calls
// applicationDidFinishLaunching, then runs frames until the window closes or quit().
// Returns the process exit code. Requires Application::instance().
int runApplication(const RunOptions& options);

// Ends the running loop after the current frame (any thread).
void quit();

}  // namespace tk::sdl
