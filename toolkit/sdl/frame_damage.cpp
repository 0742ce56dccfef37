#include "toolkit/sdl/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tk::sdl {
namespace {

// Each separate part costs its own clear (or copy of the still layers) and its own clipped
// draws of what reaches beyond it; beyond this many, a new part joins the one it grows least
// (the title's sixty bubbles stay apart).
constexpr std::size_t kMaxRects = 64;
// Parts that cover at least this share of the picture are redrawn as one whole frame.
constexpr double kWholeShare = 0.75;

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

}  // namespace

SDL_FRect PixelMapping::toPixels(const Rect& dest) const {
  const float s = pixelsPerPoint;
  const float left = std::min(dest.minX(), dest.maxX());
  const float top = std::max(dest.minY(), dest.maxY());
  return {float(origin.x) + left * s, float(origin.y) + (visibleHeight - top) * s,
          std::fabs(dest.size.width) * s, std::fabs(dest.size.height) * s};
}

bool DrawCommand::drawsLike(const DrawCommand& o) const {
  return serial == o.serial && dest.origin == o.dest.origin && dest.size == o.dest.size &&
         rotation == o.rotation && tint == o.tint && blend == o.blend;
}

SDL_Rect boundsIn(const DrawCommand& c, const PixelMapping& mapping, const SDL_Rect& picture) {
  if (c.isFill()) return picture;
  const SDL_FRect r = mapping.toPixels(c.dest);
  float halfW = r.w / 2, halfH = r.h / 2;
  if (c.rotation != 0) {
    const double a = double(c.rotation) * std::numbers::pi / 180;
    const float cosA = float(std::fabs(std::cos(a))), sinA = float(std::fabs(std::sin(a)));
    const float w = halfW * cosA + halfH * sinA, h = halfW * sinA + halfH * cosA;
    halfW = w;
    halfH = h;
  }
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  const float left = std::floor(cx - halfW) - 1, top = std::floor(cy - halfH) - 1;
  const float right = std::ceil(cx + halfW) + 1, bottom = std::ceil(cy + halfH) + 1;
  const float x0 = float(picture.x), y0 = float(picture.y);
  const float x1 = float(picture.x + picture.w), y1 = float(picture.y + picture.h);
  // Far outside the picture (or not a number): nothing on screen.
  if (!(right > x0 && bottom > y0 && left < x1 && top < y1)) return {};
  SDL_Rect box{int(std::max(left, x0)), int(std::max(top, y0)), 0, 0};
  box.w = int(std::min(right, x1)) - box.x;
  box.h = int(std::min(bottom, y1)) - box.y;
  return box;
}

void Damage::add(const SDL_Rect& rect) {
  if (whole || SDL_RectEmpty(&rect)) return;
  SDL_Rect grown = rect;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (!SDL_HasIntersection(&rects[i], &grown)) continue;
      grown = unite(grown, rects[i]);
      rects.erase(rects.begin() + std::ptrdiff_t(i));
      merged = true;
      break;
    }
  }
  if (rects.size() < kMaxRects) {
    rects.push_back(grown);
    return;
  }
  const auto growth = [&](const SDL_Rect& r) {
    const SDL_Rect u = unite(r, grown);
    return std::int64_t(u.w) * u.h - std::int64_t(r.w) * r.h;
  };
  const auto nearest =
      std::min_element(rects.begin(), rects.end(),
                       [&](const SDL_Rect& a, const SDL_Rect& b) { return growth(a) < growth(b); });
  grown = unite(*nearest, grown);
  rects.erase(nearest);
  add(grown);  // the joined part may now overlap others
}

bool Damage::covers(const SDL_Rect& rect) const {
  if (whole || SDL_RectEmpty(&rect)) return true;
  // The parts are disjoint: the rect is covered when its pieces in them add up to all of it.
  std::int64_t inside = 0;
  SDL_Rect piece;
  for (const SDL_Rect& r : rects)
    if (SDL_IntersectRect(&r, &rect, &piece)) inside += std::int64_t(piece.w) * piece.h;
  return inside == std::int64_t(rect.w) * rect.h;
}

std::size_t sharedLead(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t lead = 0;
  while (lead < common && a[lead].drawsLike(b[lead])) ++lead;
  return lead;
}

Damage frameDamage(const std::vector<DrawCommand>& before, const std::vector<DrawCommand>& after,
                   const SDL_Rect& picture) {
  Damage damage;
  const auto hasFill = [](const std::vector<DrawCommand>& list) {
    return std::any_of(list.begin(), list.end(), [](const DrawCommand& c) { return c.isFill(); });
  };
  if (hasFill(before) || hasFill(after)) {
    damage.whole = true;
    return damage;
  }
  const std::size_t common = std::min(before.size(), after.size());
  if (before.size() == after.size()) {
    for (std::size_t i = 0; i < common; ++i) {
      if (after[i].drawsLike(before[i])) continue;
      damage.add(before[i].bounds);
      damage.add(after[i].bounds);
    }
  } else {
    // A command came or went (a particle born or gone): up to the first difference the lists
    // draw alike, and from there on any command of either list may have moved in the order.
    const std::size_t first = sharedLead(before, after);
    for (std::size_t i = first; i < before.size(); ++i) damage.add(before[i].bounds);
    for (std::size_t i = first; i < after.size(); ++i) damage.add(after[i].bounds);
  }
  double area = 0;
  for (const SDL_Rect& r : damage.rects) area += double(r.w) * r.h;
  if (area >= kWholeShare * double(picture.w) * picture.h) {
    damage.whole = true;
    damage.rects.clear();
  }
  return damage;
}

}  // namespace tk::sdl
