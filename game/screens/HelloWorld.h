// The title screen: background, particles, the title dropping in with a bounce and the
// pulsing Play button that leads to level selection. Starts the title music with sound on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/events.h"
#include "toolkit/core/geometry.h"
#include "toolkit/core/scene.h"

namespace tk {
class Sprite;
}

class HelloWorld : public tk::Layer {
 public:
  // A new scene holding one new title layer (an empty scene if the layer cannot be built).
  static std::unique_ptr<tk::Scene> createScene(tk::Director& director);
  // A built title layer, or nullptr when the build fails.
  static std::unique_ptr<HelloWorld> create(tk::Director& director);
  using tk::Layer::Layer;
  // The image files the title shows, for decoding them before it is built.
  static std::vector<std::string> imageFiles();

  ~HelloWorld() override;
  bool init() override;
  virtual bool onTouchBegan(tk::Touch* touch, tk::Event* event);
  virtual void onTouchMoved(tk::Touch* touch, tk::Event* event);
  virtual void onTouchEnded(tk::Touch* touch, tk::Event* event);
  virtual void onTouchCancelled(tk::Touch* touch, tk::Event* event);
  virtual void onKeyReleased(tk::KeyCode keyCode, tk::Event* event);

  // The tap effect, only with sound on.
  void clickedSound();

  tk::Vec2 touchPoint{};  // latest touch, in this layer's space
  float screenScaleX = 0;
  float screenScaleY = 0;
  // Children of this layer; the layer owns them.
  tk::Sprite* mainBackground = nullptr;
  tk::Sprite* titleSprite = nullptr;
  tk::Sprite* playButton = nullptr;

 private:
  // Fades to the level selection, or, while a page still streams its images in, tries again
  // each frame until they are there.
  void openLevelSelection();
};
