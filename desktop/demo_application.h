// A stand-in application for builds without the game: a few moving sprites drawn from
// pictures it makes itself, enough to see the window, the fit and the frame loop work.
#pragma once

#include "toolkit/application.h"

class DemoApplication : public tk::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
