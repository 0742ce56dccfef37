// The headless harness: the real toolkit core and SDL backend (software renderer into an
// image, SDL_image, SDL_ttf, SDL_mixer on the dummy driver) and the desktop's frame loop,
// with a virtual clock. Input goes in as SDL events (fingers, keys, window events) through
// the desktop's input translator. Tests step time by hand and never sleep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/events.h"
#include "toolkit/core/geometry.h"

namespace tk {
class Application;
class Director;
class Renderer;
class Scene;
}  // namespace tk

namespace tk::testing {

// One call made to the audio player, as the game made it.
struct AudioCall {
  std::string op;     // "playBackgroundMusic", "pauseBackgroundMusic", "resumeBackgroundMusic",
                      // "stopBackgroundMusic", "playEffect", "pauseAllEffects",
                      // "resumeAllEffects", "stopAllEffects"
  std::string file;   // for the two play calls
  bool loop = false;  // play calls; for stopBackgroundMusic: releaseData
  float pitch = 0, pan = 0, gain = 0;  // playEffect
  bool operator==(const AudioCall&) const = default;
};

class Harness {
 public:
  struct Options {
    Size frame{1080, 1920};   // device frame in pixels
    bool createView = true;   // false: start-up finds no view (tests the app's own path)
    std::string assetRoot{};  // empty: the build tree's asset folder
    bool echoLog = false;     // also print log lines to stderr
    bool mixer = true;        // false: recorded calls go to the silent player, not SDL_mixer
  };

  // Builds the harness's own director and installs the backend in it (and the view, unless
  // createView is false). Several harnesses may run side by side, each with its own director
  // and application, and its director's asset folder at `assetRoot`; they share the
  // process's debug log (the one made last sets it), and with the mixer on, SDL_mixer's one
  // device.
  Harness();
  explicit Harness(Options options);
  // Destroys the director (its scenes first) and the harness's application.
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Takes the installed application over (unless the harness already runs one) and calls its
  // initSurfaceAttributes and applicationDidFinishLaunching (creating the view first unless
  // Options::createView is false). No frame runs.
  bool launch();

  // --- time ---
  // One frame of the frame loop, `dt` after the queued input was handled. A frame more than
  // sdl::FrameClock::kStallSeconds later than it was due is a process that did not run: the
  // game gets one nominal frame of it (Harness::play is how a device waits).
  void step(float dt = 1.0f / 60);
  // Runs the frame loop as a device does for `seconds`: it paces its frames, and sleeps
  // until the next timer or input when nothing would change (the sleep moves the clock).
  // Queued input wakes it at once. A slice that ends in a sleep takes it up on the next call.
  void play(double seconds);
  // Frames totalling exactly `seconds`, using the frame pattern (1/60 s frames by default);
  // the last frame is shortened to land on the total.
  void advance(float seconds);
  void setFramePattern(std::vector<float> frameSeconds);
  double now() const { return now_; }  // virtual seconds since the harness began

  // --- input (world design points, origin bottom left; each event is followed by the next
  // frame of the frame pattern). Touch `id`s are fingers of a touch screen; the translator
  // numbers them 1 and up, the lowest free number first, as it does a player's fingers. ---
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
  void enterBackground();  // the window is minimised: the application's background call
  void enterForeground();  // and restored
  // Input without the frame that normally follows it: delivered, in order, at the start of
  // the next frame (several events in one frame).
  void queueTouch(TouchPhase phase, int id, Vec2 world);
  void queueKey(int code, bool pressed);   // KEY_BACK is the device's Back key
  void queueWindowEvent(int windowEvent);  // an SDL_WINDOWEVENT_... of the game's window
  void queueMouseMotion(Vec2 world);       // a pointer moving with no button down
  // A world point as the view reports it (design points, origin top left).
  Vec2 toView(Vec2 world) const;

  // --- what the game did ---
  // The debug log is the process's: the harness made last records it, and the end of any
  // harness stops the recording.
  const std::vector<std::string>& logLines() const { return log_; }
  void clearLog() { log_.clear(); }
  // How many recorded log lines contain `text`.
  std::size_t logCount(const std::string& text) const;
  const std::vector<AudioCall>& audioCalls() const { return audio_; }
  void clearAudio() { audio_.clear(); }

  // --- what the player sees ---
  // The harness's own director.
  tk::Director& director() const;
  tk::Scene* runningScene() const;
  // Writes a PNG of the last drawn frame (drawing the running scene first if no frame has
  // been drawn yet).
  bool screenshot(const std::string& pngPath);
  // The pixel at frame pixel (x, y), origin top left, of the last drawn frame, packed
  // 0xRRGGBBAA (0 outside the frame).
  std::uint32_t pixel(int x, int y);
  // The software renderer the director draws with.
  tk::Renderer& renderer();
  Size frame() const { return options_.frame; }

  struct Impl;

 private:
  float nextFrameSeconds();
  void ensureDrawn();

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
