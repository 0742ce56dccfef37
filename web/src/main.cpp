// The page's program: the game over the browser frame loop, with the preloaded assets and,
// arriving behind them, the levels' pictures that the page streams in after its first frame.
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/GameApplication.h"
#include "toolkit/files.h"
#include "toolkit/sdl/web_runner.h"

namespace {

// The names of the streamed asset files, one a line (written by the build).
std::set<std::string> streamedAssets() {
  std::set<std::string> names;
  std::ifstream list("/streamed-assets.txt");
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

}  // namespace

int main() {
  tk::setArrivingAssets(streamedAssets());
  // The application lives as long as the page.
  tk::Application::install(std::make_unique<GameApplication>());
  return tk::sdl::runInBrowser(tk::sdl::WebRunOptions{});
}
