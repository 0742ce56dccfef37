// The application base: the one object the platform glue calls at the four moments of the
// game's life. Constructing one registers it as the running application.
#pragma once

#include <string>
#include <vector>

#include "toolkit/view.h"

namespace tk {

class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The registered application, or nullptr.
  static Application* instance();
  // Destroys the registered application (platform teardown and tests).
  static void destroyInstance();

  // Asked before the surface is created; the answer goes to View::setSurfaceAttributes.
  virtual void initSurfaceAttributes() {}
  // Asset files the first screen reads. An asset folder that holds none of them is not this
  // application's, and the runner refuses it before a window opens. Empty: any folder will do.
  virtual std::vector<std::string> firstAssets() const { return {}; }
  // Called once the view exists and is current: show the first scene.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace tk
