// Shows a window's frame by copying the changed parts of its back buffer to the window, never
// swapping it, so the back buffer keeps the last picture between frames. Only where SDL's
// "opengl" renderer runs on X11 and GLX offers GLX_MESA_copy_sub_buffer.
//
// The GL driver gives the back buffer the window's size (on the X server) at the first draw
// after a swap, and only then; copying more than the buffer holds is an X error that ends the
// program (Mesa's software driver). So parts are copied only from a buffer known to have the
// frame's size: once the window's size changes, frames are drawn whole and shown by swapping
// until a frame finds the server's size the same before and after drawing, and equal to the
// frame's.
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

  // Called before a frame of `output` pixels is drawn. True: the back buffer holds the last
  // picture at this size, and drawing the changed parts is enough. False: the frame must be
  // drawn whole (a swap may have shown the last picture once more, so that the driver sizes
  // the buffer afresh).
  bool beginFrame(SDL_Point output);

  // Shows the frame after flushing SDL's batch: copies the box around `parts` (output
  // pixels, origin top left; none: the whole output) of the back buffer to the window, or
  // swaps while the buffer's size is not known to be the frame's. One copy: each costs the
  // driver a flush, a wait for its drawing threads and a round trip to the X server, more
  // than the server's copying of the pixels between the parts (the back buffer holds the
  // whole picture, so those pixels are shown unchanged).
  void show(const std::vector<SDL_Rect>& parts, SDL_Point output);

  // True for a few frames after one was shown by a swap: the window may still have been
  // changing size, and another frame drawn whole soon shows it right.
  bool settling() const;

  ~GlSubPresent();
  GlSubPresent(const GlSubPresent&) = delete;
  GlSubPresent& operator=(const GlSubPresent&) = delete;

 private:
  struct Glx;
  GlSubPresent(SDL_Renderer* renderer, std::unique_ptr<Glx> glx);

  SDL_Point serverSize() const;
  void swap();

  SDL_Renderer* renderer_;
  std::unique_ptr<Glx> glx_;
  bool sized_ = false;  // the back buffer is known to have `size_` pixels
  SDL_Point size_{};
  bool swapped_ = false;  // the next draw sizes the buffer afresh
  bool shownOnce_ = false;
  SDL_Point before_{};  // the server's size after the last swap, before drawing
  int swapsInARow_ = 0;
};

// Whether the space-separated `list` holds `name` as a whole word.
bool listsExtension(const char* list, const char* name);
// `part` (origin top left) clipped to an output of `output` pixels, with GL's origin at the
// bottom left.
SDL_Rect toGlWindowRect(const SDL_Rect& part, SDL_Point output);

}  // namespace tk::sdl
