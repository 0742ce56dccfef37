/*
 * Holds Rect to closed edges: a point or box lying exactly on an edge or corner counts as inside
 * or meeting, and one a thousandth beyond it does not. Two tests walk a table and name the failing
 * case in the message, and a third takes a box with no area.
 */
#include <gtest/gtest.h>

#include "toolkit/core/geometry.h"

namespace tk {
namespace {

// Near 60, the largest coordinate used here, neighbouring floats are about 0.000004 apart, so
// adding or taking away this much still gives a different number.
constexpr float kIn = 0.001f;  // a hair inside or outside an edge

TEST(Geometry, ContainsPointCountsEveryEdgeAsInside) {
  const Rect box{{10, 20}, {30, 40}};  // x 10..40, y 20..60
  struct Case {
    Vec2 p;
    bool inside;
  } cases[] = {
      {{10, 40}, true},
      {{10 - kIn, 40}, false},  // left edge
      {{40, 40}, true},
      {{40 + kIn, 40}, false},  // right edge
      {{25, 20}, true},
      {{25, 20 - kIn}, false},  // bottom edge
      {{25, 60}, true},
      {{25, 60 + kIn}, false},  // top edge
      {{10, 20}, true},
      {{40, 60}, true},  // corners
      {{10 - kIn, 20 - kIn}, false},
      {{40 + kIn, 60 + kIn}, false},
      {{25, 40}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(box.containsPoint(c.p), c.inside) << "point (" << c.p.x << ", " << c.p.y << ")";
}

TEST(Geometry, ZeroSizeBoxContainsOnlyItsOrigin) {
  // Both edges of each axis fall together at 5, so a single point satisfies the closed test.
  const Rect dot{{5, 5}, {0, 0}};
  EXPECT_TRUE(dot.containsPoint({5, 5}));
  EXPECT_FALSE(dot.containsPoint({5 + kIn, 5}));
  EXPECT_FALSE(dot.containsPoint({5, 5 - kIn}));
}

TEST(Geometry, IntersectsRectCountsTouchingEdgesAndCorners) {
  const Rect box{{0, 0}, {10, 10}};
  struct Case {
    Rect other;
    bool meets;
    const char* what;
  } cases[] = {
      {{{10, 0}, {5, 10}}, true, "touching the right edge"},
      {{{10 + kIn, 0}, {5, 10}}, false, "just right of it"},
      {{{-5, 0}, {5, 10}}, true, "touching the left edge"},
      {{{-5 - kIn, 0}, {5, 10}}, false, "just left of it"},
      {{{0, 10}, {10, 5}}, true, "touching the top edge"},
      {{{0, 10 + kIn}, {10, 5}}, false, "just above it"},
      {{{0, -5}, {10, 5}}, true, "touching the bottom edge"},
      {{{0, -5 - kIn}, {10, 5}}, false, "just below it"},
      {{{10, 10}, {3, 3}}, true, "touching a corner"},
      {{{10 + kIn, 10 + kIn}, {3, 3}}, false, "just off the corner"},
      {{{2, 2}, {3, 3}}, true, "inside"},
      {{{-5, -5}, {20, 20}}, true, "around it"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(box.intersectsRect(c.other), c.meets) << c.what;
    // Meeting must not depend on which box is asked. Swapping also turns "inside" into "around
    // it", where no corner of the asking box lies in the other.
    EXPECT_EQ(c.other.intersectsRect(box), c.meets) << c.what << " (swapped)";
  }
}

}  // namespace
}  // namespace tk
