// The one start-up of the SDL backend for the desktop and the browser: the director, SDL's video, a
// window with the application's surface attributes (or the default format), a renderer
// (accelerated, else software), and the view, renderer and audio installed in the director. Ending
// it destroys the director and closes all of that again.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "toolkit/core/director.h"
#include "toolkit/core/geometry.h"
#include "toolkit/sdl/sdl_renderer.h"

namespace tk {
class Application;
}

namespace tk::sdl {

struct BackendOptions {
  std::string title;  // the window's title and the view's name, which the host gives
  // SDL window coordinates; 0x0: the frame shrunk to fit the screen.
  Size windowSize{0, 0};
  Uint32 windowFlags = 0;  // added to SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN
  // The view's frame in pixels; 0x0: the renderer's output size.
  Size frame{0, 0};
  // SDL falls back to a windowless driver when it finds no display; refuse it unless the
  // run asked for one (a player would see nothing, and the program would never end).
  bool refuseWindowlessFallback = false;
};

class Backend {
 public:
  // Calls `application`'s initSurfaceAttributes first (when there is one); null, with a log
  // line saying why, when there is no display or no renderer.
  static std::unique_ptr<Backend> start(const BackendOptions& options, Application* application);
  struct Key {  // only start() makes one
   private:
    Key() = default;
    friend class Backend;
  };
  explicit Backend(Key);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  Director& director() const { return *director_; }
  SDL_Window* window() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
  SdlRenderer& renderer() const { return *renderer_; }
  // The window in SDL's window coordinates (what mouse events use).
  Size windowSize() const;
  // The drawing surface in pixels.
  Size outputSize() const;
  // Seconds of one display refresh (1/60 when the display does not say).
  double refreshSeconds() const;

 private:
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<Director> director_;
};

}  // namespace tk::sdl
