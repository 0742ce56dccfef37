// The browser host of the frame loop (emscripten builds only): the page's canvas as the
// window, one turn of the loop per animation frame of the browser, the page's hidden / visible
// changes as the application's background / foreground calls, and the same backend start-up
// and input translation as the desktop.
#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace tk {
class Director;
}

namespace tk::sdl {

struct WebRunOptions {
  // Where the preloaded asset files are in the page's file system.
  std::string assetRoot = "/assets";
  // The files streamed in after the first frame (AssetFolder::setArriving).
  std::set<std::string> arrivingAssets;
  std::string title = "Ninepiece";
};

// Sizes the drawing surface from the canvas as the page lays it out (CSS size times the
// device pixel ratio), installs the view, renderer and audio, calls
// applicationDidFinishLaunching and hands the frame loop to the browser. Does not return
// while the page runs; returns 1 when there is no application or no drawing surface.
int runInBrowser(const WebRunOptions& options);

// Frames the browser loop has run and game seconds it has handed to the director (neither
// counts while the frame loop is stopped); frames put on the canvas, and of those, the ones
// drawn by redrawing only the parts that changed.
struct WebLoopStats {
  long frames = 0;
  double gameSeconds = 0;
  bool inBackground = false;
  std::size_t framesShown = 0;
  std::size_t framesDrawnInParts = 0;
};
WebLoopStats webLoopStats();

// The director of the game the page runs; null until runInBrowser has started it. For the
// page's own calls into the module (its test hooks), which come with no context.
Director* pageDirector();

// The next frame is drawn whole, changed or not (the test page holds it beside the frames
// drawn in parts before it).
void repaintWholeNextFrame();

}  // namespace tk::sdl
