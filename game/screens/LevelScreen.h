// The level-selection screen: 24 thumbnails on four pages of six.
#pragma once

#include <memory>

#include "toolkit/events.h"
#include "toolkit/geometry.h"
#include "toolkit/scene.h"

namespace tk {
class Sprite;
}

class LevelScreen : public tk::Layer {
 public:
  static std::unique_ptr<tk::Scene> createScene();
  static std::unique_ptr<LevelScreen> create();

  ~LevelScreen() override;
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
  tk::Sprite* levelBackground = nullptr;
  tk::Sprite* homeButton = nullptr;
  tk::Sprite* nextButton = nullptr;
  tk::Sprite* prevButton = nullptr;
  int pageNumber = 0;
  tk::Sprite* levelThumbnails[24] = {};
};
