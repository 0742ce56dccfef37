// What the menu screens share: their scale factors, the touch point in layer space, the
// tap sound, the press animation and the log lines of finished and cancelled touches.
#pragma once

#include <memory>

#include "toolkit/actions.h"
#include "toolkit/events.h"
#include "toolkit/geometry.h"

namespace tk {
class Node;
}

namespace screens {

// Visible width / 768 and visible height / 1024: the factors every design point is scaled by.
struct ScreenScale {
  float x = 1;
  float y = 1;
};
ScreenScale readScreenScale();

// Design point (x, y) placed on this device: (x * sx, y * sy).
inline tk::Vec2 scaled(tk::Vec2 design, ScreenScale s) { return {design.x * s.x, design.y * s.y}; }

// The touch's view location turned into world (GL) coordinates and then into `layer`'s space.
tk::Vec2 touchInLayer(const tk::Node& layer, const tk::Touch& touch);

// "Button Tap.wav" once, only with sound on.
void playTapSound();

// The short grow-and-back of a tapped button; started, never waited for.
std::unique_ptr<tk::FiniteTimeAction> makePressAnimation(ScreenScale s);

// "x==>%f,y==>%f" with the touch's world location.
void logTouchEnded(const tk::Touch& touch);
void logTouchCancelled();

}  // namespace screens
