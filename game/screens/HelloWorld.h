// The title screen: background, particles, the bouncing title and the pulsing Play button.
#pragma once

#include <memory>

#include "toolkit/events.h"
#include "toolkit/geometry.h"
#include "toolkit/scene.h"

namespace tk {
class Sprite;
}

class HelloWorld : public tk::Layer {
 public:
  static std::unique_ptr<tk::Scene> createScene();
  static std::unique_ptr<HelloWorld> create();

  ~HelloWorld() override;
  bool init() override;
  virtual bool onTouchBegan(tk::Touch* touch, tk::Event* event);
  virtual void onTouchMoved(tk::Touch* touch, tk::Event* event);
  virtual void onTouchEnded(tk::Touch* touch, tk::Event* event);
  virtual void onTouchCancelled(tk::Touch* touch, tk::Event* event);
  virtual void onKeyReleased(tk::KeyCode keyCode, tk::Event* event);

  void clickedSound();

  tk::Vec2 touchPoint{};
  float screenScaleX = 0;
  float screenScaleY = 0;
  tk::Sprite* mainBackground = nullptr;
  tk::Sprite* titleSprite = nullptr;
  tk::Sprite* playButton = nullptr;
};
