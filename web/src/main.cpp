// The page's program: the game over the browser frame loop, with the title's assets preloaded
// and, arriving behind them, everything else that the page streams in after its first frame.
#include <emscripten/emscripten.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/GameApplication.h"
#include "toolkit/core/application.h"
#include "toolkit/core/log.h"
#include "toolkit/sdl/sdl_audio.h"
#include "web/src/web_runner.h"

namespace {

// The names of the streamed asset files, one a line (written by the build).
std::set<std::string> streamedAssets() {
  std::set<std::string> names;
  std::ifstream list("/streamed-assets.txt");
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

// The page's start address ("?no-clock") arrives as the command line ("--no-clock"): each
// of the application's own launch options found there is applied; anything else is ignored.
void applyLaunchOptions(tk::Application& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    for (const tk::LaunchOption& option : app.launchOptions())
      if (option.name == argv[i]) app.applyLaunchOption(option.name);
}

}  // namespace

// The page calls this each time a streamed package's files are in place.
extern "C" EMSCRIPTEN_KEEPALIVE void ninepiece_assets_arrived() { tk::sdl::startArrivedMusic(); }

int main(int argc, char** argv) {
  tk::setLogTag("ninepiece");
  // The application lives as long as the page.
  GameApplication* app = tk::Application::install(std::make_unique<GameApplication>());
  applyLaunchOptions(*app, argc, argv);
  tk::sdl::WebRunOptions options;
  options.arrivingAssets = streamedAssets();
  return tk::sdl::runInBrowser(options);
}
