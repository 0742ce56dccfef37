// What every screen shares: their scale factors, the touch point in layer space, the input
// wiring, the effects, the press animation and the log lines of finished and cancelled touches.
#pragma once

#include <memory>

#include "toolkit/core/actions.h"
#include "toolkit/core/director.h"
#include "toolkit/core/events.h"
#include "toolkit/core/geometry.h"

namespace tk {
class Node;
}

namespace screens {

// Visible width / 768 and visible height / 1024: the factors every design point is scaled by.
struct ScreenScale {
  float x = 1;
  float y = 1;
};
ScreenScale readScreenScale(const tk::Director& director);

// Design point (x, y) placed on this device: (x * sx, y * sy).
inline tk::Vec2 scaled(tk::Vec2 design, ScreenScale s) { return {design.x * s.x, design.y * s.y}; }

// The touch's view location turned into world (GL) coordinates and then into `layer`'s space.
tk::Vec2 touchInLayer(const tk::Node& layer, const tk::Touch& touch);

// Registers the screen's key-released handler and its one-touch-at-a-time touch handlers
// (touches not swallowed) with the layer's scene-graph priority.
template <class Screen>
void listenForInput(Screen& screen) {
  tk::EventDispatcher& events = screen.director().eventDispatcher();
  auto keys = tk::KeyboardListener::create();
  keys->onKeyReleased = [layer = &screen](tk::KeyCode code, tk::Event* event) {
    layer->onKeyReleased(code, event);
  };
  events.addEventListenerWithSceneGraphPriority(std::move(keys), &screen);

  auto touches = tk::TouchListener::create();
  touches->swallowTouches = false;
  touches->onTouchBegan = [layer = &screen](tk::Touch* t, tk::Event* e) {
    return layer->onTouchBegan(t, e);
  };
  touches->onTouchMoved = [layer = &screen](tk::Touch* t, tk::Event* e) {
    layer->onTouchMoved(t, e);
  };
  touches->onTouchEnded = [layer = &screen](tk::Touch* t, tk::Event* e) {
    layer->onTouchEnded(t, e);
  };
  touches->onTouchCancelled = [layer = &screen](tk::Touch* t, tk::Event* e) {
    layer->onTouchCancelled(t, e);
  };
  events.addEventListenerWithSceneGraphPriority(std::move(touches), &screen);
}

// `file` once, only with sound on.
void playEffectIfSoundOn(tk::Director& director, const char* file);
// "Button Tap.wav" once, only with sound on.
void playTapSound(tk::Director& director);

// The short grow-and-back of a tapped button; started, never waited for.
std::unique_ptr<tk::FiniteTimeAction> makePressAnimation(ScreenScale s);
// A button's scale at the top of its press.
ScreenScale pressedScale(ScreenScale s);

// "x==>%f,y==>%f" with the touch's world location.
void logTouchEnded(const tk::Director& director, const tk::Touch& touch);
void logTouchCancelled();

}  // namespace screens
