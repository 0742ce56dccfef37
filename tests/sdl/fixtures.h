// Small things the backend suites share: a temporary folder with images made on the spot,
// and a probe application that records the lifecycle calls it receives.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/application.h"
#include "toolkit/core/view.h"

namespace sdltest {

// A fresh folder under the system's temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes a w x h PNG filled with one RGBA colour; returns its path.
std::string writeSolidPng(const TempDir& dir, const std::string& name, int w, int h,
                          SDL_Color color);
// Writes a w x h PNG whose left half is `left` and right half `right`.
std::string writeSplitPng(const TempDir& dir, const std::string& name, int w, int h, SDL_Color left,
                          SDL_Color right);
// Writes a short 16-bit mono WAV of a tone; returns its path.
std::string writeToneWav(const TempDir& dir, const std::string& name, float seconds);

struct Rgba {
  int r, g, b, a;
};
inline Rgba unpack(std::uint32_t p) {
  return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

// Records lifecycle calls; background and foreground stop and restart the frame loop as
// the game's application does. Launch runs an empty scene.
class ProbeApp : public tk::Application {
 public:
  void initSurfaceAttributes(tk::Director& director) override;
  bool applicationDidFinishLaunching(tk::Director& director) override;
  void applicationDidEnterBackground(tk::Director& director) override;
  void applicationWillEnterForeground(tk::Director& director) override;

  std::vector<std::string> calls;
  tk::Size frameAtLaunch;
  std::string viewNameAtLaunch;
};

// A ProbeApp installed as the application, which the registry owns from then on
// (tk::Application::destroyInstance, called by the harness).
ProbeApp* registerProbeApp();

}  // namespace sdltest
