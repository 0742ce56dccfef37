// The application base: the one object the platform glue calls at the four moments of the
// game's life, each time with the director of the host that runs it. The platform entry
// installs one, handing over its ownership; the host that starts takes it over from there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/view.h"

namespace tk {

class Director;

// A switch of the application's own that a parent sets when starting it (never stored):
// "--no-clock" on a command line; the page's start address names it without the dashes
// ("?no-clock").
struct LaunchOption {
  std::string name;
  std::string help;
};

class Application {
 public:
  Application() = default;
  virtual ~Application() = default;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Hands `application` over to the host that starts next (one installed before and not yet
  // taken is destroyed first). Returns it.
  template <class T>
  static T* install(std::unique_ptr<T> application) {
    T* installed = application.get();
    installOwned(std::move(application));
    return installed;
  }
  // The installed application not yet taken over, or nullptr.
  static Application* instance();
  // Takes the installed application over (nullptr when there is none): the host that runs it
  // owns it from here on.
  static std::unique_ptr<Application> takeInstance();
  // Destroys the installed application (platform teardown and tests).
  static void destroyInstance();

  // Asked before the surface is created; the answer goes to View::setSurfaceAttributes.
  virtual void initSurfaceAttributes(Director& /*director*/) {}
  // Asset files the first screen reads. An asset folder that holds none of them is not this
  // application's, and the runner refuses it before a window opens. Empty: any folder will do.
  virtual std::vector<std::string> firstAssets() const { return {}; }
  // The launch options the application understands, beside the host's own.
  virtual std::vector<LaunchOption> launchOptions() const { return {}; }
  // Called before start-up, once for each of launchOptions() that the launch set.
  virtual void applyLaunchOption(const std::string& /*name*/) {}
  // Called once the view exists: show the first scene.
  virtual bool applicationDidFinishLaunching(Director& director) = 0;
  virtual void applicationDidEnterBackground(Director& director) = 0;
  virtual void applicationWillEnterForeground(Director& director) = 0;

 private:
  static void installOwned(std::unique_ptr<Application> application);
};

}  // namespace tk
