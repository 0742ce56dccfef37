// The game's application object: surface format, design resolution, first scene, and the
// frame loop and audio around background periods. Installed by the native entry and run by
// the toolkit's host, which calls it, with its director, at start-up and around background
// periods.
#pragma once

#include "toolkit/core/application.h"

class GameApplication : public tk::Application {
 public:
  GameApplication() = default;
  ~GameApplication() override;

  // RGBA 8888, depth 24, stencil 8.
  void initSurfaceAttributes(tk::Director& director) override;
  // "--no-clock": every level is played without the clock.
  std::vector<tk::LaunchOption> launchOptions() const override;
  void applyLaunchOption(const std::string& name) override;
  // The title screen's pictures.
  std::vector<std::string> firstAssets() const override;
  // Makes sure a view exists, fixes the 768 x 1024 fixed-height design resolution and runs
  // the title screen. Never fails.
  bool applicationDidFinishLaunching(tk::Director& director) override;
  // Stops the frame loop; with sound on, also pauses music and effects.
  void applicationDidEnterBackground(tk::Director& director) override;
  // Undoes exactly what the background call did.
  void applicationWillEnterForeground(tk::Director& director) override;
};
