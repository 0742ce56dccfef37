// The headless harness: the real toolkit core and SDL backend (software renderer into an
// image, SDL_image, SDL_ttf, SDL_mixer on the dummy driver) with a virtual clock and
// injected input. Tests step time by hand and never sleep.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/geometry.h"

namespace tk {
class Application;
class Scene;
}

namespace tk::testing {

// One call made to the audio player, as the game made it.
struct AudioCall {
  std::string op;    // "playBackgroundMusic", "pauseBackgroundMusic", "resumeBackgroundMusic",
                     // "stopBackgroundMusic", "playEffect", "pauseAllEffects",
                     // "resumeAllEffects", "stopAllEffects"
  std::string file;  // for the two play calls
  bool loop = false; // play calls; for stopBackgroundMusic: releaseData
  float pitch = 0, pan = 0, gain = 0;  // playEffect
  bool operator==(const AudioCall&) const = default;
};

class Harness {
 public:
  struct Options {
    Size frame{1080, 1920};      // device frame in pixels
    bool createView = true;      // false: start-up finds no view (tests the app's own path)
    std::string assetRoot;       // empty: the build tree's asset folder
    bool echoLog = false;        // also print log lines to stderr
  };

  // Resets the director and installs the backend. Only one harness may exist at a time.
  Harness();
  explicit Harness(Options options);
  ~Harness();  // resets the director again and destroys the registered application

  // Calls initSurfaceAttributes and applicationDidFinishLaunching on the registered
  // application (creating the view first unless Options::createView is false).
  bool launch();

  // --- time ---
  void step(float dt = 1.0f / 60);      // one frame
  // Frames totalling `seconds`, using the frame pattern (1/60 s frames by default).
  void advance(float seconds);
  void setFramePattern(std::vector<float> frameSeconds);
  double now() const { return now_; }   // virtual seconds since the harness began

  // --- input (world design points, origin bottom left; one frame after each event) ---
  void touchBegin(int id, Vec2 world);
  void touchMove(int id, Vec2 world);
  void touchEnd(int id, Vec2 world);
  void touchCancel(int id, Vec2 world);
  void tap(Vec2 world, int id = 0);
  // Begin at path[0], a move to each later point (with `stepsBetween` extra moves between
  // points), end at the last point.
  void drag(const std::vector<Vec2>& path, int id = 0, int stepsBetween = 0);
  void keyPress(int code);
  void keyRelease(int code);
  void enterBackground();  // the application's background call, frame loop stops
  void enterForeground();
  // Input without the frame that normally follows it (several events in one frame).
  void queueTouch(int phase, int id, Vec2 world);  // phase: 0 began, 1 moved, 2 ended, 3 cancelled

  // --- what the game did ---
  const std::vector<std::string>& logLines() const { return log_; }
  void clearLog() { log_.clear(); }
  const std::vector<AudioCall>& audioCalls() const { return audio_; }
  void clearAudio() { audio_.clear(); }

  // --- what the player sees ---
  tk::Scene* runningScene() const;
  // Draws the current frame with the software renderer and writes a PNG.
  bool screenshot(const std::string& pngPath);
  // RGBA of the pixel at frame pixel (x, y), origin top left, of the last drawn frame.
  std::uint32_t pixel(int x, int y);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  Options options_;
  std::vector<std::string> log_;
  std::vector<AudioCall> audio_;
  std::vector<float> pattern_;
  std::size_t patternIndex_ = 0;
  double now_ = 0;
};

// The asset folder of the build tree (compiled in).
std::string buildAssetRoot();

}  // namespace tk::testing
