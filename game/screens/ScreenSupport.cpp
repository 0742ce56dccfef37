/*
 * Derives per-axis scale factors from the director's visible size and converts touches from view
 * to world to layer coordinates. The same factors feed the press animation, which grows a button
 * and returns it to the scale passed in. Effects share one gate, MUSIC: with any value but 1 they
 * stay silent.
 */
#include "screens/ScreenSupport.h"

#include "app/GameState.h"
#include "app/SharedAssets.h"
#include "toolkit/core/log.h"
#include "toolkit/core/node.h"

namespace screens {

ScreenScale readScreenScale(const tk::Director& director) {
  const tk::Size visible = director.visibleSize();
  return {visible.width / DESIGN_WIDTH, visible.height / DESIGN_HEIGHT};
}

tk::Vec2 touchInLayer(const tk::Node& layer, const tk::Touch& touch) {
  const tk::Vec2 world = layer.director().convertToGL(touch.locationInView());
  return layer.convertToNodeSpace(world);
}

void playEffectIfSoundOn(tk::Director& director, const char* file) {
  if (MUSIC != 1) return;
  director.audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void playTapSound(tk::Director& director) { playEffectIfSoundOn(director, SOUND_TAP); }

ScreenScale pressedScale(ScreenScale s) {
  const auto grown = [](float scale) {
    return static_cast<float>(static_cast<double>(scale) * PRESS_GROWTH);
  };
  return {grown(s.x), grown(s.y)};
}

std::unique_ptr<tk::FiniteTimeAction> makePressAnimation(ScreenScale s) {
  const ScreenScale pressed = pressedScale(s);
  // Both targets are absolute scales, so s must be the button's resting scale: 0.5 goes to 0.5 *
  // PRESS_GROWTH, then back to 0.5.
  return tk::Sequence::create(tk::ScaleTo::create(PRESS_SECONDS, pressed.x, pressed.y),
                              tk::ScaleTo::create(PRESS_SECONDS, s.x, s.y));
}

void logTouchEnded(const tk::Director& director, const tk::Touch& touch) {
  const tk::Vec2 world = director.convertToGL(touch.locationInView());
  tk::log("x==>%f,y==>%f", world.x, world.y);
}

void logTouchCancelled() { tk::log("touch cancelled"); }

}  // namespace screens
