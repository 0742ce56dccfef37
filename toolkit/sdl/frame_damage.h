// The draw commands of one frame, and the parts of the output in which two frames can
// differ: what lets the renderer redraw only the pixels that changed.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/renderer.h"

struct SDL_Texture;

namespace tk::sdl {

// How design points map to output pixels: origin top left, y down, the view's top left
// corner at `origin`.
struct PixelMapping {
  float pixelsPerPoint = 1;
  float visibleHeight = 0;
  SDL_Point origin{0, 0};
  friend bool operator==(const PixelMapping& a, const PixelMapping& b) {
    return a.pixelsPerPoint == b.pixelsPerPoint && a.visibleHeight == b.visibleHeight &&
           a.origin.x == b.origin.x && a.origin.y == b.origin.y;
  }
  // `dest` (design points, origin bottom left) in output pixels; a negative size (a mirrored
  // image) gives the same box.
  SDL_FRect toPixels(const Rect& dest) const;
};

// One textured rectangle as the scene drew it, or a fill of the whole frame.
struct DrawCommand {
  std::uint64_t serial = 0;        // the texture's serial; 0 for a fill
  SDL_Texture* texture = nullptr;  // to draw with; only valid during the frame that recorded it
  Rect dest;
  float rotation = 0;
  Color4B tint;
  BlendMode blend = BlendMode::Alpha;
  SDL_Rect bounds{};  // every output pixel the command can touch (see boundsIn)

  bool isFill() const { return serial == 0; }
  // Whether the two draw the same pixels: the same texture, place, turn, tint and blend.
  bool drawsLike(const DrawCommand& other) const;
};

// The output pixels a command can touch, clipped to `picture`, the part of the output the
// frame is shown in: its rect, or for a turned one the box around the turned rect, widened to
// whole pixels and by one more for linear filtering. A fill touches the whole picture.
SDL_Rect boundsIn(const DrawCommand& command, const PixelMapping& mapping, const SDL_Rect& picture);

// The parts of the output to redraw so that a picture of `before` becomes one of `after`
// (both with their bounds set for the same mapping and picture). A pixel can only change if
// it lies in the old or new bounds of a command that differs at the same place in the lists;
// for lists of different lengths, in the bounds of any command from the first difference on.
// Lists with a fill in them are redrawn whole.
struct Damage {
  bool whole = false;
  std::vector<SDL_Rect> rects;  // disjoint; empty and not whole: nothing changed

  bool none() const { return !whole && rects.empty(); }
  // Adds a rect, merging it with those it overlaps.
  void add(const SDL_Rect& rect);
  // Whether `rect` lies wholly within the damaged parts (an empty rect does).
  bool covers(const SDL_Rect& rect) const;
};
// How many leading commands the two lists draw alike.
std::size_t sharedLead(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b);

Damage frameDamage(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after,
                   const SDL_Rect& picture);

}  // namespace tk::sdl
