// Points, sizes and boxes of the 2D design space (origin bottom left, y up).
#pragma once

namespace tk {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Size {
  float width = 0;
  float height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Axis-aligned box given by its bottom-left corner and its size.
struct Rect {
  Vec2 origin;
  Size size;

  float minX() const { return origin.x; }
  float maxX() const { return origin.x + size.width; }
  float minY() const { return origin.y; }
  float maxY() const { return origin.y + size.height; }
  float midX() const { return origin.x + size.width / 2; }
  float midY() const { return origin.y + size.height / 2; }

  // A point on an edge counts as inside.
  bool containsPoint(Vec2 p) const;
  // Boxes that only touch along an edge or at a corner intersect.
  bool intersectsRect(const Rect& other) const;
};

}  // namespace tk
