// The one frame loop of every host (desktop, browser, the test harness): it handles SDL's
// events through the input translator, steps frames, paces them, sleeps until the next timer
// or input when nothing would change, and counts time (start-up, background periods, the
// time the game loop is paused and stretches in which the process did not run never reach the
// scheduler or the actions). A host supplies only its clock, its way of waiting and its source
// of events.
#pragma once

#include <functional>
#include <utility>

#include "toolkit/sdl/frame_clock.h"
#include "toolkit/sdl/input.h"

union SDL_Event;

namespace tk {
class Application;
class Director;
}  // namespace tk

namespace tk::sdl {

class SdlRenderer;

// What a host supplies. Times are seconds on the host's own clock.
class FrameHost {
 public:
  virtual ~FrameHost() = default;
  virtual double now() = 0;
  // Takes the next pending event, without waiting.
  virtual bool poll(SDL_Event& event) = 0;
  // Returns once an event is pending or the clock reaches `deadline` (infinity: no limit),
  // or earlier when the host's run ends.
  virtual void waitForEvent(double deadline) = 0;
  // Returns once the clock reaches `deadline`, events or not, or earlier when the run ends.
  virtual void sleepUntil(double deadline) = 0;
  // The host's run is over (quit asked from outside, a time limit): the loop returns.
  virtual bool ended() = 0;
};

class FrameLoop {
 public:
  struct Options {
    double nominalSeconds = 1.0 / 60;
    // false: frames run back to back, each handed one nominal frame (scripted checks).
    bool pace = true;
    // false: background, foreground and quit come from elsewhere (the page), not SDL's events.
    bool lifecycleFromEvents = true;
  };

  // `director`, `input`, `host` and `application` (may be null) outlive the loop.
  FrameLoop(FrameHost& host, Director& director, InputTranslator& input, Application* application,
            Options options);

  // Runs frames until the window closes or the host's run ends. A run that ended in the
  // middle of a wait takes that wait up again when called again (the harness runs in slices).
  void run();
  // One turn without waiting: the pending events, then a frame unless the frame loop is
  // stopped (the browser's animation frame).
  void turn();

  // The parts of a turn, for a host that steps frames itself: one event at the host's
  // present time; one frame at the host's present time.
  void handle(const SDL_Event& event);
  void stepFrame();
  // An event from outside SDL's queue (the page's visibility: background, foreground).
  void deliver(const InputEvent& event);

  // Draws only frames that would look different, and the whole frame after the window lost
  // its picture (exposed, resized, render targets reset).
  void installFrameFilter(SdlRenderer& renderer);
  // Called with every event before it is translated (the window's own keys and sizes).
  void setEventHook(std::function<void(const SDL_Event&)> hook) { eventHook_ = std::move(hook); }
  // The next frame is drawn whole (the window lost its picture, or is still settling).
  void requestRepaint() { repaint_ = true; }
  // Called just before and just after every frame.
  void setFrameHooks(std::function<void()> before, std::function<void()> after) {
    beforeFrame_ = std::move(before);
    afterFrame_ = std::move(after);
  }

  bool quitRequested() const { return quit_; }
  const FrameClock& clock() const { return clock_; }
  long frames() const { return frames_; }
  double gameSeconds() const { return gameSeconds_; }

 private:
  enum class Wait { None, ForEvent, Sleep };
  // Waits as asked; false when the host's run ended first (the wait is taken up next run).
  bool wait(Wait kind, double until);
  void noteHeld();
  void pollEvents();

  FrameHost& host_;
  Director& director_;
  InputTranslator& input_;
  Application* application_;
  Options options_;
  FrameClock clock_;
  bool quit_ = false;
  bool repaint_ = true;  // the window lost its picture since the last frame
  bool repaintThisFrame_ = true;
  Wait pending_ = Wait::None;
  double pendingUntil_ = 0;
  long frames_ = 0;
  double gameSeconds_ = 0;
  std::function<void(const SDL_Event&)> eventHook_;
  std::function<void()> beforeFrame_;
  std::function<void()> afterFrame_;
};

}  // namespace tk::sdl
