/*
 * Compares box edges to answer both queries; boxes intersect unless a gap parts them on x or y.
 */
#include "toolkit/core/geometry.h"

namespace tk {

bool Rect::containsPoint(Vec2 p) const {
  return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersectsRect(const Rect& other) const {
  return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() ||
           other.maxY() < minY());
}

}  // namespace tk
