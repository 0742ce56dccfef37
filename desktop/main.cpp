// The desktop program: a phone- or tablet-shaped window running the game over SDL2.
#include <memory>

#include "toolkit/application.h"
#include "toolkit/files.h"
#include "toolkit/sdl/runner.h"

#if NINEPIECE_WITH_GAME
#include "app/GameApplication.h"
using StartApplication = GameApplication;
#else
#include "demo_application.h"
using StartApplication = DemoApplication;
#endif

int main(int argc, char** argv) {
  // Installed first: the command line takes the application's own launch options too.
  tk::Application::install(std::make_unique<StartApplication>());
  tk::sdl::CommandLine line = tk::sdl::parseCommandLine(argc, argv);
  if (line.exitCode) {
    tk::Application::destroyInstance();
    return *line.exitCode;
  }
  tk::sdl::RunOptions& options = line.options;
  if (options.assetRoot.empty()) options.assetRoot = NINEPIECE_ASSET_DIR;
  const int code = tk::sdl::runApplication(options);
  tk::Application::destroyInstance();
  return code;
}
