#include "toolkit/sdl/frame_loop.h"

#include <SDL.h>

#include <limits>
#include <utility>

#include "toolkit/core/director.h"
#include "toolkit/sdl/sdl_renderer.h"

namespace tk::sdl {

FrameLoop::FrameLoop(FrameHost& host, Director& director, InputTranslator& input,
                     Application* application, Options options)
    : host_(host),
      director_(director),
      input_(input),
      application_(application),
      options_(options),
      clock_(options.nominalSeconds) {}

bool FrameLoop::wait(Wait kind, double until) {
  if (kind == Wait::ForEvent)
    host_.waitForEvent(until);
  else
    host_.sleepUntil(until);
  if (!host_.ended()) return true;
  pending_ = kind;
  pendingUntil_ = until;
  return false;
}

void FrameLoop::run() {
  if (pending_ != Wait::None && !wait(std::exchange(pending_, Wait::None), pendingUntil_)) return;
  while (!quit_ && !host_.ended()) {
    // In the background nothing is drawn and nothing runs: sleep until an event comes.
    if (!director_.isAnimating() && !wait(Wait::ForEvent, std::numeric_limits<double>::infinity()))
      return;
    pollEvents();
    if (quit_ || host_.ended() || !director_.isAnimating()) continue;
    stepFrame();
    if (!options_.pace) continue;
    // Frames that would look the same are not stepped at all: sleep until the next timer is
    // due or an event comes (a running game's next delta covers the whole wait; a paused
    // one's never reaches its timers).
    const double idle = director_.secondsUntilChange();
    const bool sleepsUntilChange = idle > clock_.nominal() && !repaint_;
    if (sleepsUntilChange) clock_.sleepsFor(idle);
    const bool waited = sleepsUntilChange ? wait(Wait::ForEvent, host_.now() + idle)
                                          : wait(Wait::Sleep, clock_.nextFrameDue());
    if (!waited) return;
  }
}

void FrameLoop::turn() {
  pollEvents();
  if (!quit_ && director_.isAnimating()) stepFrame();
}

void FrameLoop::pollEvents() {
  SDL_Event event;
  while (host_.poll(event)) handle(event);
}

void FrameLoop::noteHeld() {
  clock_.hold(host_.now(), director_.isPaused() || !director_.isAnimating());
}

void FrameLoop::handle(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) {
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      input_.setWindowSize({float(event.window.data1), float(event.window.data2)});
    repaint_ = true;
  }
  // The backend dropped what its render targets held (the picture kept between frames).
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
    repaint_ = true;
  if (eventHook_) eventHook_(event);
  if (auto translated = input_.translate(event)) {
    const bool lifecycle =
        translated->kind != InputEvent::Kind::Touch && translated->kind != InputEvent::Kind::Key;
    if (!lifecycle || options_.lifecycleFromEvents) deliver(*translated);
  }
}

void FrameLoop::deliver(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Quit:
      quit_ = true;
      return;
    case InputEvent::Kind::Background:
    case InputEvent::Kind::Foreground:
      // The touches that are down go with the game: their ends may never come back to it.
      if (event.kind == InputEvent::Kind::Background)
        for (const InputEvent& cancel : input_.cancelAll())
          tk::sdl::deliver(cancel, director_, application_);
      // The background / foreground path: the application stops or restarts the frame loop,
      // and the time away never reaches the game.
      tk::sdl::deliver(event, director_, application_);
      if (event.kind == InputEvent::Kind::Foreground) {
        clock_.restart(host_.now());
        repaint_ = true;
      }
      break;
    case InputEvent::Kind::Touch:
    case InputEvent::Kind::Key:
      tk::sdl::deliver(event, director_, application_);
      break;
  }
  noteHeld();
}

void FrameLoop::stepFrame() {
  if (beforeFrame_) beforeFrame_();
  repaintThisFrame_ = std::exchange(repaint_, false);
  const double dt = clock_.beginFrame(host_.now(), director_.isPaused());
  const double handed = options_.pace ? dt : clock_.nominal();
  director_.mainLoop(float(handed));
  ++frames_;
  gameSeconds_ += handed;
  noteHeld();
  if (afterFrame_) afterFrame_();
}

void FrameLoop::installFrameFilter(SdlRenderer& renderer) {
  renderer.setFrameFilter([this, &renderer] {
    if (repaintThisFrame_) renderer.requestFullRedraw();
    return !repaintThisFrame_ && director_.frameWasIdle();
  });
}

}  // namespace tk::sdl
