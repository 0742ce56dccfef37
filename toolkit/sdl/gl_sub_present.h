// Shows a window's frame by copying the changed parts of its back buffer to the window, never
// swapping it, so the back buffer keeps the last picture between frames. Only where SDL's
// "opengl" renderer runs on X11 and GLX offers GLX_MESA_copy_sub_buffer.
#pragma once

#include <SDL_rect.h>

#include <memory>
#include <vector>

struct SDL_Renderer;

namespace tk::sdl {

class GlSubPresent {
 public:
  // nullptr unless `renderer` is SDL's "opengl" renderer on X11 and both GLX's client and
  // server list the extension. GLX is loaded at run time from libGL.so.1.
  static std::unique_ptr<GlSubPresent> forRenderer(SDL_Renderer* renderer);

  // Copies `parts` (output pixels, origin top left) of the back buffer to the window, after
  // flushing SDL's batch; no parts: the whole output.
  void show(const std::vector<SDL_Rect>& parts, SDL_Point output);

  // Called before the first frame drawn at a new output size. The GL driver may keep the
  // buffers of the old size until the next swap (Mesa's software one does; copying the new
  // size out of them is an X error, which ends the program): one swap, showing the last
  // picture once more, lets it take the window's new size. The back buffer holds nothing
  // after it, so that frame must be drawn whole.
  void takeNewSize();

  ~GlSubPresent();
  GlSubPresent(const GlSubPresent&) = delete;
  GlSubPresent& operator=(const GlSubPresent&) = delete;

 private:
  struct Glx;
  GlSubPresent(SDL_Renderer* renderer, std::unique_ptr<Glx> glx);

  SDL_Renderer* renderer_;
  std::unique_ptr<Glx> glx_;
};

// Whether the space-separated `list` holds `name` as a whole word.
bool listsExtension(const char* list, const char* name);
// `part` (origin top left) clipped to an output of `output` pixels, with GL's origin at the
// bottom left.
SDL_Rect toGlWindowRect(const SDL_Rect& part, SDL_Point output);

}  // namespace tk::sdl
