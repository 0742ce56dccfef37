/*
 * Switches the window in and out of fullscreen and tells the caller when its size has changed.
 * SDL's desktop fullscreen is used where a window manager is found; otherwise the window is made
 * borderless and stretched over the display by hand, with byHand_ marking that state and windowed_
 * keeping the rectangle to return to. handle() turns F11 into a switch and a size event into a
 * true result, upon which the caller should read size() again.
 */
#include "desktop/window_mode.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#include "toolkit/core/log.h"
#include "toolkit/sdl/window_fit.h"

namespace tk::sdl {

bool hasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks the version in info before filling it, so this has to come before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // Xlib from the library SDL itself loaded, so that nothing links against X.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return false;
  auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(SDL_LoadFunction(xlib, "XInternAtom"));
  auto rootWindow =
      reinterpret_cast<decltype(&XDefaultRootWindow)>(SDL_LoadFunction(xlib, "XDefaultRootWindow"));
  auto getProperty =
      reinterpret_cast<decltype(&XGetWindowProperty)>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
  auto release = reinterpret_cast<decltype(&XFree)>(SDL_LoadFunction(xlib, "XFree"));
  bool found = false;
  if (internAtom && rootWindow && getProperty && release) {
    // An EWMH window manager names its check window on the root window.
    Display* display = info.info.x11.display;
    // True asks only for an atom that exists already; 0 means that no client has created the name,
    // so no manager can have set the property.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* value = nullptr;
    if (check != 0 && getProperty(display, rootWindow(display), check, 0, 1, False, XA_WINDOW,
                                  &type, &format, &count, &left, &value) == Success) {
      found = type == XA_WINDOW && count == 1;
      if (value) release(value);
    }
  }
  SDL_UnloadObject(xlib);
  return found;
#else
  (void)window;
  return true;
#endif
}

WindowMode::WindowMode(SDL_Window* window, Size frame)
    : window_(window), frame_(frame), logged_(size()) {}

void WindowMode::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  // Leaving goes the way the window went in: byHand_ is tested first, and the window manager is
  // looked for only on entering.
  if (byHand_ || (on && !hasWindowManager(window_))) {
    if (on) {
      SDL_Rect screen{};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) {
        tk::log("window: cannot go fullscreen (%s)", SDL_GetError());
        return;
      }
      // Saved before the border, position and size change, since afterwards the windowed rectangle
      // could no longer be read back.
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
    } else {
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    }
    byHand_ = on;
    return;
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    tk::log("window: cannot %s fullscreen (%s)", on ? "go" : "leave", SDL_GetError());
}

bool WindowMode::fullscreen() const {
  return byHand_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

Size WindowMode::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

bool WindowMode::handle(const SDL_Event& event) {
  // A held key sends repeats, which would flip the mode back and forth.
  if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
      !event.key.repeat) {
    setFullscreen(!fullscreen());
    return false;
  }
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED)
    return false;
  const Size now = size();
  // Same size as last logged: there is nothing new to log, but the caller still gets true and can
  // refresh what depends on the size.
  if (now == logged_) return true;
  logged_ = now;
  const SDL_Rect picture = fitFrame(frame_, {int(now.width), int(now.height)});
  tk::log("window: %gx%g%s, the picture %dx%d at %d,%d", now.width, now.height,
          fullscreen() ? " (fullscreen)" : "", picture.w, picture.h, picture.x, picture.y);
  return true;
}

}  // namespace tk::sdl
