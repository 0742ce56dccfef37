// The game's application object: surface format, design resolution, first scene, and the
// frame loop and audio around background periods.
#pragma once

#include "toolkit/application.h"

class GameApplication : public tk::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override;

  void initSurfaceAttributes() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
