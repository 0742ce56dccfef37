// The game in the desktop's own runner (window, frame loop, wall clock), gone straight from
// start-up into level 1, printing its clock each time the text changes and the wall time then:
// "clock 00:58 at 2.03". A real process for a test to stop and continue. Takes the runner's
// options (--assets, --quit-after, ...).
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApplication.h"
#include "app/GameState.h"
#include "desktop/runner.h"
#include "play/LevelScene1.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/scene.h"

namespace {

class LevelOne : public GameApplication {
 public:
  bool applicationDidFinishLaunching(tk::Director& director) override {
    GameApplication::applicationDidFinishLaunching(director);
    IMG_CHANGE = 1;
    std::unique_ptr<tk::Scene> scene = LevelScene1::createScene(director);
    auto* level = static_cast<LevelScene1*>(scene->children().front().get());
    scene->schedule(
        "clock",
        [level, shown = std::string()](float) mutable {
          if (level->timeLabel->string() == shown) return;
          shown = level->timeLabel->string();
          const double wall = std::chrono::duration<double>(Clock::now() - started).count();
          std::printf("clock %s at %.2f\n", shown.c_str(), wall);
          std::fflush(stdout);
        },
        0.1f);
    director.runWithScene(std::move(scene));
    return true;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static inline const Clock::time_point started = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
  const tk::sdl::CommandLine line = tk::sdl::parseCommandLine(argc, argv);
  if (line.exitCode) return *line.exitCode;
  tk::Application::install(std::make_unique<LevelOne>());
  const int code = tk::sdl::runApplication(line.options);
  tk::Application::destroyInstance();
  return code;
}
