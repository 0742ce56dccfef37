#include "screens/ScreenSupport.h"

#include "app/GameState.h"
#include "toolkit/director.h"
#include "toolkit/log.h"
#include "toolkit/node.h"

namespace screens {

namespace {
constexpr float kPressSeconds = 0.2f;
constexpr float kPressGrowth = 1.1f;
}  // namespace

ScreenScale readScreenScale() {
  const tk::Size visible = tk::Director::instance().visibleSize();
  return {visible.width / DESIGN_WIDTH, visible.height / DESIGN_HEIGHT};
}

tk::Vec2 touchInLayer(const tk::Node& layer, const tk::Touch& touch) {
  const tk::Vec2 world = tk::Director::instance().convertToGL(touch.locationInView());
  return layer.convertToNodeSpace(world);
}

void playTapSound() {
  if (MUSIC == 1) {
    tk::Director::instance().audio().playEffect(SOUND_TAP, false, 1.0f, 0.0f, 1.0f);
  }
}

std::unique_ptr<tk::FiniteTimeAction> makePressAnimation(ScreenScale s) {
  return tk::Sequence::create(tk::ScaleTo::create(kPressSeconds, kPressGrowth * s.x, kPressGrowth * s.y),
                              tk::ScaleTo::create(kPressSeconds, s.x, s.y));
}

void logTouchEnded(const tk::Touch& touch) {
  const tk::Vec2 world = tk::Director::instance().convertToGL(touch.locationInView());
  tk::log("x==>%f,y==>%f", world.x, world.y);
}

void logTouchCancelled() { tk::log("touch cancelled"); }

}  // namespace screens
