#include "screens/LevelScreen.h"

#include <cstdint>
#include <string>

#include "app/GameState.h"
#include "app/SharedAssets.h"
#include "bridge/AdCall_Jni.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/ScreenSupport.h"
#include "toolkit/core/actions.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/core/sprite.h"

namespace {

// Centres of the six slots of a page, in slot order: two columns, three rows.
constexpr tk::Vec2 GRID_SLOTS[LevelScreen::LEVELS_PER_PAGE] = {{216, 770}, {550, 770}, {216, 446},
                                                               {550, 446}, {216, 125}, {550, 125}};
// Pages to the right of the shown one wait here, both columns stacked; pages to the left
// mirror the grid to negative x.
constexpr float RIGHT_PARKING_X = 1500;

constexpr tk::Vec2 NEXT_AT{699, 900};
constexpr tk::Vec2 PREV_AT{68, 900};
constexpr tk::Vec2 HOME_AT{383, 903};

constexpr std::uint8_t DIMMED = 100;
constexpr std::uint8_t LIT = 255;
constexpr float WOBBLE_STEP_SECONDS = 0.1f;
constexpr float WOBBLE_SQUASH = 0.7f;
// After the fade into the screen (SCENE_FADE_SECONDS), when it idles.
constexpr float CLOCK_PREPARE_SECONDS = 1;

enum ZOrder { Z_BACKGROUND = 0, Z_PAGE_BUTTONS = 2, Z_HOME = 3, Z_THUMBNAILS = 5 };

constexpr const char* BACKGROUND_IMAGE = "levelscreen_bg.png";
constexpr const char* NEXT_IMAGE = "nextBtn.png";
constexpr const char* PREV_IMAGE = "prevBtn.png";

std::string thumbnailImage(int level) { return "levelscreen_L" + std::to_string(level) + ".png"; }

// The page button's answer to every tap, dimmed or not: squash across, down, across, down,
// down again, back.
std::unique_ptr<tk::FiniteTimeAction> makeWobble(float sx, float sy) {
  const float t = WOBBLE_STEP_SECONDS;
  const float k = WOBBLE_SQUASH;
  return tk::Sequence::create(
      tk::ScaleTo::create(t, k * sx, sy), tk::ScaleTo::create(t, sx, k * sy),
      tk::ScaleTo::create(t, k * sx, sy), tk::ScaleTo::create(t, sx, k * sy),
      tk::ScaleTo::create(t, sx, k * sy), tk::ScaleTo::create(t, sx, sy));
}

}  // namespace

std::unique_ptr<tk::Scene> LevelScreen::createScene(tk::Director& director) {
  return tk::Scene::createWith(director, create(director));
}

std::unique_ptr<LevelScreen> LevelScreen::create(tk::Director& director) {
  return tk::createLayer<LevelScreen>(director);
}

std::vector<std::string> LevelScreen::imageFiles() {
  std::vector<std::string> names{BACKGROUND_IMAGE, NEXT_IMAGE, PREV_IMAGE, IMAGE_HOME};
  for (int level = 1; level <= LEVEL_COUNT; ++level) names.push_back(thumbnailImage(level));
  return names;
}

LevelScreen::~LevelScreen() = default;

tk::Vec2 LevelScreen::slotPosition(int slot, Placement where) {
  const tk::Vec2 grid = GRID_SLOTS[slot];
  switch (where) {
    case Placement::LeftParking:
      return {-grid.x, grid.y};
    case Placement::RightParking:
      return {RIGHT_PARKING_X, grid.y};
    case Placement::Grid:
      break;
  }
  return grid;
}

bool LevelScreen::init() {
  if (!tk::Layer::init()) return false;
  AdCall_Jni::showFullScreenAd();

  tk::Director& director = this->director();
  screens::listenForInput(*this);

  pageNumber = 1;

  const tk::Size visible = director.visibleSize();
  const screens::ScreenScale s = screens::readScreenScale(director);
  screenScaleX = s.x;
  screenScaleY = s.y;

  auto addScaledSprite = [&](const std::string& file, tk::Vec2 position, int z) {
    tk::Sprite* sprite = addChild(tk::Sprite::create(director, file), z);
    sprite->setPosition(position);
    sprite->setScale(s.x, s.y);
    return sprite;
  };

  levelBackground =
      addScaledSprite(BACKGROUND_IMAGE, {visible.width / 2, visible.height / 2}, Z_BACKGROUND);
  nextButton = addScaledSprite(NEXT_IMAGE, screens::scaled(NEXT_AT, s), Z_PAGE_BUTTONS);
  prevButton = addScaledSprite(PREV_IMAGE, screens::scaled(PREV_AT, s), Z_PAGE_BUTTONS);
  prevButton->setOpacity(DIMMED);  // page 1 is the first
  homeButton = addScaledSprite(IMAGE_HOME, screens::scaled(HOME_AT, s), Z_HOME);

  for (int i = 0; i < LEVEL_COUNT; ++i) {
    const int level = i + 1;
    const Placement where = i < LEVELS_PER_PAGE ? Placement::Grid : Placement::LeftParking;
    const tk::Vec2 design = slotPosition(i % LEVELS_PER_PAGE, where);
    levelThumbnails[i] =
        addScaledSprite(thumbnailImage(level), screens::scaled(design, s), Z_THUMBNAILS);
  }
  // No audio call: whatever music plays goes on.
  // Every level shows the same background and controls: they decode while a level is chosen.
  director.textureCache().prefetch(LevelScene1::controlImageFiles());
  // And the clock's digits, once the fade into this screen is over (or once their font is in).
  schedule(
      "PrepareClock",
      [this](float) {
        if (LevelScene1::prepareClock(this->director())) unschedule("PrepareClock");
      },
      CLOCK_PREPARE_SECONDS);
  return true;
}

void LevelScreen::placePage(int page, Placement where, float sx, float sy) {
  for (int slot = 0; slot < LEVELS_PER_PAGE; ++slot) {
    tk::Sprite* thumbnail = levelThumbnails[(page - 1) * LEVELS_PER_PAGE + slot];
    const tk::Vec2 design = slotPosition(slot, where);
    thumbnail->setPosition(design.x * sx, design.y * sy);
  }
}

void LevelScreen::pressNext(float sx, float sy) {
  ++pageNumber;
  nextButton->runAction(makeWobble(sx, sy));
  tk::log("Next : %d", pageNumber);
  if (pageNumber >= 2 && pageNumber <= PAGE_COUNT) {
    prevButton->setOpacity(LIT);
    nextButton->setOpacity(pageNumber == PAGE_COUNT ? DIMMED : LIT);
    clickedSound();
    placePage(pageNumber - 1, Placement::LeftParking, sx, sy);
    placePage(pageNumber, Placement::Grid, sx, sy);
  } else if (pageNumber > PAGE_COUNT) {
    pageNumber = PAGE_COUNT;  // already on the last page
  }
}

void LevelScreen::pressPrev(float sx, float sy) {
  --pageNumber;
  prevButton->runAction(makeWobble(sx, sy));
  tk::log("Next : %d", pageNumber);
  if (pageNumber == 1) {
    prevButton->setOpacity(DIMMED);
    nextButton->setOpacity(LIT);
    clickedSound();
    placePage(1, Placement::Grid, sx, sy);
    placePage(2, Placement::RightParking, sx, sy);
  } else if (pageNumber >= 2 && pageNumber < PAGE_COUNT) {
    nextButton->setOpacity(LIT);
    clickedSound();
    placePage(pageNumber, Placement::Grid, sx, sy);
    placePage(pageNumber + 1, Placement::RightParking, sx, sy);
  } else if (pageNumber < 1) {
    pageNumber = 1;  // already on the first page
  }
}

bool LevelScreen::onTouchBegan(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
  // The positions set below use the factors of this moment (the same as at the build).
  const screens::ScreenScale s = screens::readScreenScale(director());

  // Every test runs, in this order, whether or not an earlier one matched.
  if (homeButton->boundingBox().containsPoint(touchPoint)) {
    clickedSound();
    homeButton->runAction(screens::makePressAnimation(s));
    goHome();
  }
  if (nextButton->boundingBox().containsPoint(touchPoint)) pressNext(s.x, s.y);
  if (prevButton->boundingBox().containsPoint(touchPoint)) pressPrev(s.x, s.y);
  for (int i = 0; i < LEVEL_COUNT; ++i) {
    tk::Sprite* thumbnail = levelThumbnails[i];
    if (!thumbnail->boundingBox().containsPoint(touchPoint)) continue;
    clickedSound();
    thumbnail->runAction(screens::makePressAnimation(s));
    IMG_CHANGE = i + 1;  // the play scene reads it while it builds
    openChosenLevel();
  }
  // Claim every touch so that its moves and end come here too.
  return true;
}

void LevelScreen::onTouchMoved(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
}

void LevelScreen::onTouchEnded(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
  screens::logTouchEnded(director(), *touch);
}

void LevelScreen::onTouchCancelled(tk::Touch*, tk::Event*) { screens::logTouchCancelled(); }

void LevelScreen::onKeyReleased(tk::KeyCode keyCode, tk::Event*) {
  if (keyCode == tk::KEY_BACK) goHome();
}

// A level whose pieces cannot all be shown does not open: the child stays here and can
// choose another.
void LevelScreen::openChosenLevel() {
  const bool waiting = director().assets().anyArriving(LevelScene1::levelArtFiles(IMG_CHANGE));
  holdPressed(waiting ? IMG_CHANGE : 0);
  if (waiting) {
    schedule(
        "OpenLevel", [this](float) { openChosenLevel(); }, 0);
    return;
  }
  unschedule("OpenLevel");
  if (!LevelScene1::canBePlayed(director(), IMG_CHANGE)) return;
  director().replaceScene(LevelScene1::createScene(director()), SCENE_FADE_SECONDS);
}

void LevelScreen::holdPressed(int level) {
  const screens::ScreenScale s = screens::readScreenScale(director());
  const screens::ScreenScale pressed = screens::pressedScale(s);
  for (int i = 0; i < LEVEL_COUNT; ++i) {
    tk::Sprite* thumbnail = levelThumbnails[i];
    if (thumbnail->numberOfRunningActions() > 0) continue;  // its press runs to the end first
    if (i == level - 1) {
      thumbnail->setScale(pressed.x, pressed.y);
    } else {
      thumbnail->setScale(s.x, s.y);  // held before, let go
    }
  }
}

void LevelScreen::goHome() {
  unschedule("OpenLevel");
  director().replaceScene(HelloWorld::createScene(director()), SCENE_FADE_SECONDS);
}

void LevelScreen::clickedSound() { screens::playTapSound(director()); }
