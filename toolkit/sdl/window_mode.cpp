/*
 * Switches desktop fullscreen on F11 and tells the caller of size changes, logging each new size
 * with the picture fitted into it.
 */
#include "toolkit/sdl/window_mode.h"

#include <SDL.h>

#include "toolkit/log.h"
#include "toolkit/sdl/window_fit.h"

namespace tk::sdl {

// The first size is read through window_, so window_ must be declared before logged_ in the class.
WindowMode::WindowMode(SDL_Window* window, Size frame) : window_(window), frame_(frame), logged_(size()) {}

void WindowMode::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    tk::log("window: cannot %s fullscreen (%s)", on ? "go" : "leave", SDL_GetError());
}

// SDL's desktop fullscreen flag includes this bit, so the test sees that mode too.
bool WindowMode::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

Size WindowMode::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

bool WindowMode::handle(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
    setFullscreen(!fullscreen());
    return false;
  }
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return false;
  const Size now = size();
  // A repeated size still returns true; only the log line is dropped.
  if (now == logged_) return true;
  logged_ = now;
  const SDL_Rect picture = fitFrame(frame_, {int(now.width), int(now.height)});
  tk::log("window: %gx%g%s, the picture %dx%d at %d,%d", now.width, now.height, fullscreen() ? " (fullscreen)" : "",
          picture.w, picture.h, picture.x, picture.y);
  return true;
}

}  // namespace tk::sdl
