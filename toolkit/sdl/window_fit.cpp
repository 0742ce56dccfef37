/*
 * Scales a frame into an area by the smaller of the two axis ratios, and maps or tests points of
 * that area against the resulting picture.
 */
#include "toolkit/sdl/window_fit.h"

#include <algorithm>
#include <cmath>

namespace tk::sdl {

SDL_Rect fitFrame(Size frame, SDL_Point area) {
  if (!(frame.width > 0 && frame.height > 0) || area.x <= 0 || area.y <= 0) return {};
  const double scale = std::min(area.x / double(frame.width), area.y / double(frame.height));
  // A 768x1024 frame in 1920x1080 becomes 810x1080 at x 555; the clamp keeps a very thin picture
  // at least one unit wide.
  const int w = std::clamp(int(std::lround(frame.width * scale)), 1, area.x);
  const int h = std::clamp(int(std::lround(frame.height * scale)), 1, area.y);
  return {(area.x - w) / 2, (area.y - h) / 2, w, h};
}

Vec2 areaToFrame(Vec2 point, Size frame, const SDL_Rect& picture) {
  const float factor = picture.h > 0 ? frame.height / float(picture.h) : 1;
  return {(point.x - float(picture.x)) * factor, (point.y - float(picture.y)) * factor};
}

bool onPicture(Vec2 point, const SDL_Rect& picture) {
  return point.x >= float(picture.x) && point.x < float(picture.x + picture.w) &&
         point.y >= float(picture.y) && point.y < float(picture.y + picture.h);
}

}  // namespace tk::sdl
