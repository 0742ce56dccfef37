// The level-selection screen: 24 thumbnails on four pages of six, Next and Prev to turn the
// pages, home back to the title. A thumbnail stores its level in IMG_CHANGE and starts play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "toolkit/core/events.h"
#include "toolkit/core/geometry.h"
#include "toolkit/core/scene.h"

namespace tk {
class Sprite;
}

class LevelScreen : public tk::Layer {
 public:
  static constexpr int PAGE_COUNT = 4;
  static constexpr int LEVELS_PER_PAGE = 6;

  // A new scene holding one new level-selection layer (empty if the layer cannot be built).
  static std::unique_ptr<tk::Scene> createScene(tk::Director& director);
  // A built layer, or nullptr when the build fails. Every build asks the host for an advert.
  static std::unique_ptr<LevelScreen> create(tk::Director& director);
  using tk::Layer::Layer;
  // The image files the screen shows, for decoding them before it is built.
  static std::vector<std::string> imageFiles();

  ~LevelScreen() override;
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
  tk::Sprite* levelBackground = nullptr;
  tk::Sprite* homeButton = nullptr;
  tk::Sprite* nextButton = nullptr;
  tk::Sprite* prevButton = nullptr;
  int pageNumber = 0;                             // 1..4 between touches
  tk::Sprite* levelThumbnails[LEVEL_COUNT] = {};  // [i] is level i + 1

 private:
  enum class Placement { Grid, LeftParking, RightParking };
  // The design point of page slot `slot` (0..5) for a page placed `where`.
  static tk::Vec2 slotPosition(int slot, Placement where);
  // Puts the six thumbnails of `page` (1..4) at their grid slots or parks them off screen.
  void placePage(int page, Placement where, float sx, float sy);
  void pressNext(float sx, float sy);
  void pressPrev(float sx, float sy);
  // Starts the level in IMG_CHANGE once its pictures are there (a page may still be streaming
  // them in), checking again each frame until then.
  void openChosenLevel();
  // Keeps the thumbnail of `level` pressed (none for 0) once its press is over, and lets any
  // other go: while a chosen level waits for its pictures, the child sees the tap was taken.
  void holdPressed(int level);
  // Home, by the button or Back: a level still waiting for its pictures is not opened.
  void goHome();
};
