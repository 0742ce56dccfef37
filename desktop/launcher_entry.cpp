#include "desktop/launcher_entry.h"

#include "desktop/runner.h"
#include "library/native_entry.h"
#include "toolkit/core/application.h"
#include "toolkit/core/log.h"

extern "C" __attribute__((visibility("default"))) int ninepiece_launch(int argc, char** argv) {
  // The entry takes the loading thread's JNI environment, which a native process has none of.
  ninepiece_android_app_init(nullptr);
  if (tk::Application::instance() == nullptr) {
    tk::log("launcher: no application is installed");
    return 1;
  }
  const tk::sdl::CommandLine line = tk::sdl::parseCommandLine(argc, argv);
  if (line.exitCode) return *line.exitCode;
  const int code = tk::sdl::runApplication(line.options);
  tk::Application::destroyInstance();
  return code;
}
