/*
 * Builds one scene of a background, a title and a bouncing dot, then hands it to the director.
 * Everything is placed in design units from the visible size, so the resolution must be set before
 * that size is read. The background calls only stop and restart the director's animation.
 */
#include "demo_application.h"

#include <cmath>

#include "toolkit/actions.h"
#include "toolkit/director.h"
#include "toolkit/label.h"
#include "toolkit/scene.h"
#include "toolkit/sprite.h"

bool DemoApplication::applicationDidFinishLaunching() {
  tk::Director& director = tk::Director::current();
  director.view()->setDesignResolutionSize(768, 1024, tk::ResolutionPolicy::FixedHeight);
  const tk::Size visible = director.visibleSize();
  auto scene = tk::Scene::create();
  auto* background = scene->addChild(tk::Sprite::create("mainscreen_bg_1.png"));
  background->setPosition(visible.width / 2, visible.height / 2);
  // Scales are relative to 768 x 1024: a visible width of 576 gives 0.75 across.
  background->setScale(visible.width / 768, visible.height / 1024);
  auto* label = scene->addChild(tk::Label::createWithTTF("Ninepiece", "Arial.ttf", 64), 2);
  label->setPosition(visible.width / 2, 900);
  auto* dot = scene->addChild(tk::Sprite::create("dot.png"), 1);
  dot->setPosition(visible.width / 2, 200);
  dot->setScale(2);
  // The second move ends at the dot's starting height, 200, so the loop repeats without a jump.
  dot->runAction(tk::RepeatForever::create(
      tk::Sequence::create(tk::MoveTo::create(1.5f, {visible.width / 2, 800}),
                           tk::MoveTo::create(1.5f, {visible.width / 2, 200}))));
  director.runWithScene(std::move(scene));
  return true;
}

void DemoApplication::applicationDidEnterBackground() { tk::Director::current().stopAnimation(); }

void DemoApplication::applicationWillEnterForeground() { tk::Director::current().startAnimation(); }
