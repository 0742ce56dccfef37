// The desktop window at run time: fullscreen and back (F11, or from the start), and one log
// line each time its size changes. What is drawn in it and where taps land follow the window
// through fitFrame.
#pragma once

#include <SDL_rect.h>

#include "toolkit/core/geometry.h"

struct SDL_Window;
union SDL_Event;

namespace tk::sdl {

class WindowMode {
 public:
  // `window` must outlive this object; `frame` is the view's frame in pixels.
  WindowMode(SDL_Window* window, Size frame);

  // Fills the screen the window is on (the desktop's own mode, not a change of video mode),
  // or gives the window back its place and size from before. A window manager does it when
  // there is one; with none (nobody would answer the request), the window is moved and
  // sized to the screen itself.
  void setFullscreen(bool on);
  bool fullscreen() const;

  // Takes the window's own events: F11 switches fullscreen, a size change is logged. Returns
  // true when the window's size changed: the frame is then drawn whole and the input
  // translator needs the new size.
  bool handle(const SDL_Event& event);

  // The window's size in its own coordinates (what mouse events use).
  Size size() const;

 private:
  SDL_Window* window_;
  Size frame_;
  Size logged_;
  bool byHand_ = false;  // fullscreen without a window manager
  SDL_Rect windowed_{};  // where the window was before that
};

// Whether a window manager runs on the window's X display (false off X11).
bool hasWindowManager(SDL_Window* window);

}  // namespace tk::sdl
