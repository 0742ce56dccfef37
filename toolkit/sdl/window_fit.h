// How the view's frame is shown in a window of any shape: as large as fits, centred and
// undistorted, with black bars in what is left on two sides. The renderer draws through this
// fit and the input translator maps window points back through it, so taps land where
// things are drawn.
#pragma once

#include <SDL_rect.h>

#include "toolkit/core/geometry.h"

namespace tk::sdl {

// The part of an area of `area` units (output pixels or window coordinates, origin top left)
// that shows a frame of `frame` pixels: the largest rect of the frame's shape, in whole units,
// centred. The whole area when it has the frame's shape; empty when either is empty.
SDL_Rect fitFrame(Size frame, SDL_Point area);

// A point of the area as a point of the frame, in frame pixels (origin top left), for a frame
// shown in `picture`. One factor serves both axes, the one the renderer draws with
// (picture height / frame height). Points on the bars land outside the frame.
Vec2 areaToFrame(Vec2 point, Size frame, const SDL_Rect& picture);

// Whether a point of the area lies on the picture (a unit's left and top edges are its own),
// not on a bar.
bool onPicture(Vec2 point, const SDL_Rect& picture);

}  // namespace tk::sdl
