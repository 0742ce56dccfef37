// Building the play layer: controls, clock, tray, board, drop targets, level art and the
// audio state the sound switch asks for.
#include "play/LevelScene1.h"

#include <string>
#include <utility>
#include <vector>

#include "app/GameState.h"
#include "play/BoardPositions.h"
#include "play/TrayArrangements.h"
#include "screens/HelloWorld.h"
#include "toolkit/director.h"
#include "toolkit/label.h"
#include "toolkit/log.h"
#include "toolkit/sprite.h"

namespace {

constexpr int LEVEL_COUNT = 24;
constexpr float SCENE_FADE = 0.5f;

constexpr const char* kBackgroundImage = "playarea_bg.png";
constexpr const char* kHomeImage = "home.png";
constexpr const char* kRestartImage = "RestartBtn.png";
constexpr const char* kPauseImage = "pauseBtn.png";
constexpr const char* kClockImage = "time.png";
constexpr const char* kSoundOnImage = "sound_on.png";
constexpr const char* kSoundOffImage = "sound_off.png";
constexpr const char* kDotImage = "dot.png";

std::string guideImage(int level) { return tk::format("L%d_bg.png", level); }

std::string smallPartImage(int level, int piece) {
  return tk::format("L%d_puzzle_small_parts_%02d.png", level, piece);
}

std::string bigPartImage(int level, int piece) {
  return tk::format("L%d_puzzle_big_parts_%02d.png", level, piece);
}

std::vector<std::string> levelArt(int level) {
  std::vector<std::string> names{guideImage(level)};
  for (int k = 1; k <= 9; ++k) names.push_back(smallPartImage(level, k));
  for (int k = 1; k <= 9; ++k) names.push_back(bigPartImage(level, k));
  return names;
}

// The probe and the drop targets are never drawn; their image only gives the snap distance.
// A missing or broken "dot.png" keeps the size the art is drawn for, so that a damaged
// install can still be played.
constexpr tk::Size SNAP_SIZE_WITHOUT_IMAGE{88, 88};

void keepSnapSize(tk::Sprite* dot) {
  if (dot->contentSize() == tk::Size{}) dot->setContentSize(SNAP_SIZE_WITHOUT_IMAGE);
}

// The tray shows each piece at half its board size. A missing or broken small part shows
// its big part at that size instead, and with no art at all the piece keeps the smallest
// size a small part is drawn at, so that a child can still pick it up and finish the level.
constexpr tk::Size SMALL_PART_SIZE_WITHOUT_IMAGE{108, 96};

void showSmallPart(tk::Sprite* piece, int level, int n) {
  piece->setTexture(smallPartImage(level, n));
  if (piece->contentSize() != tk::Size{}) return;
  piece->setTexture(bigPartImage(level, n));
  const tk::Size big = piece->contentSize();
  piece->setContentSize(big == tk::Size{} ? SMALL_PART_SIZE_WITHOUT_IMAGE : tk::Size{big.width / 2, big.height / 2});
}

}  // namespace

std::unique_ptr<tk::Scene> LevelScene1::createScene() { return tk::Scene::createWith(create()); }

std::unique_ptr<LevelScene1> LevelScene1::create() { return tk::createLayer<LevelScene1>(); }

std::vector<std::string> LevelScene1::controlImageFiles() {
  return {kBackgroundImage, kHomeImage, kRestartImage, kPauseImage, kClockImage,
          MUSIC == 1 ? kSoundOnImage : kSoundOffImage, kDotImage};
}

LevelScene1::~LevelScene1() = default;

tk::Vec2 LevelScene1::scaled(float x, float y) const {
  return {x * screenScaleX, y * screenScaleY};
}

bool LevelScene1::init() {
  if (!tk::Layer::init()) return false;
  auto& director = tk::Director::instance();
  auto& events = director.eventDispatcher();

  auto keys = tk::KeyboardListener::create();
  keys->onKeyReleased = [this](tk::KeyCode code, tk::Event* event) { onKeyReleased(code, event); };
  events.addEventListenerWithSceneGraphPriority(std::move(keys), this);

  timeLeft = 120;
  timeSeconds = 0;
  for (bool& p : placed) p = false;
  selectedPiece = 0;

  auto touches = tk::TouchListener::create();
  touches->swallowTouches = false;
  touches->onTouchBegan = [this](tk::Touch* t, tk::Event* e) { return onTouchBegan(t, e); };
  touches->onTouchMoved = [this](tk::Touch* t, tk::Event* e) { onTouchMoved(t, e); };
  touches->onTouchEnded = [this](tk::Touch* t, tk::Event* e) { onTouchEnded(t, e); };
  touches->onTouchCancelled = [this](tk::Touch* t, tk::Event* e) { onTouchCancelled(t, e); };
  events.addEventListenerWithSceneGraphPriority(std::move(touches), this);

  const tk::Size visible = director.visibleSize();
  screenScaleX = visible.width / DESIGN_WIDTH;
  screenScaleY = visible.height / DESIGN_HEIGHT;
  const float sx = screenScaleX, sy = screenScaleY;

  auto addSprite = [&](const std::string& file, tk::Vec2 at, int z) {
    tk::Sprite* sprite = addChild(tk::Sprite::create(file), z);
    sprite->setPosition(at);
    sprite->setScale(sx, sy);
    return sprite;
  };

  playAreaBg = addSprite(kBackgroundImage, {visible.width / 2, visible.height / 2}, 0);
  pictureGuide = addSprite(guideImage(1), scaled(383.001221f, 425.14267f), 5);
  pictureGuide->setOpacity(75);
  homeButton = addSprite(kHomeImage, scaled(220, 62), 2);
  restartButton = addSprite(kRestartImage, scaled(80, 62), 2);
  pauseButton = addSprite(kPauseImage, scaled(549, 62), 100);
  timeFrame = addSprite(kClockImage, scaled(384, 62), 100);

  timeLabel = addChild(tk::Label::createWithTTF("00:00", "Arial.ttf", 20), 101);
  timeLabel->setPosition(scaled(384, 64));
  timeLabel->setScale(sx, sy);
  timeLabel->setTextColor(tk::Color4B{255, 255, 255, 255});

  auto& audio = director.audio();
  if (MUSIC == 1) {
    soundButton = addSprite(kSoundOnImage, scaled(686, 62), 100);
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
  } else {
    soundButton = addSprite(kSoundOffImage, scaled(686, 62), 100);
    audio.stopAllEffects();
    audio.stopBackgroundMusic(false);
  }

  chooseTrayArrangement(*this);

  for (int k = 0; k < 9; ++k) {
    smallParts[k] = addSprite(smallPartImage(1, k + 1),
                              scaled(static_cast<float>(trayX[k]), static_cast<float>(trayY[k])), 60);
    showSmallPart(smallParts[k], 1, k + 1);
  }
  for (int k = 0; k < 9; ++k) {
    bigParts[k] = addSprite(bigPartImage(1, k + 1),
                            scaled(BOARD_POSITIONS[k].x, BOARD_POSITIONS[k].y), 65);
    bigParts[k]->setVisible(false);
  }

  if (IMG_CHANGE >= 1 && IMG_CHANGE <= LEVEL_COUNT) switchToLevelArt(IMG_CHANGE);

  dragDot = addSprite(kDotImage, scaled(DRAG_DOT_PARK, DRAG_DOT_PARK), 0);
  dragDot->setOpacity(0);
  keepSnapSize(dragDot);

  for (int k = 0; k < 9; ++k) {
    targetDots[k] = addChild(tk::Sprite::create(kDotImage), 2);
    targetDots[k]->setScale(sx, sy);
    targetDots[k]->setOpacity(0);
    keepSnapSize(targetDots[k]);
  }
  for (int k = 0; k < 9; ++k) {
    targetDots[k]->setPosition(scaled(BOARD_POSITIONS[k].x, BOARD_POSITIONS[k].y));
  }

  schedule("Timer", [this](float dt) { Timer(dt); }, 1.0f);
  // The level-complete popup opens at the end of every level, without a scene change that
  // would give its images time to decode; they come first and stay from level to level.
  // Next is the likeliest way on: the following level's art decodes while this one is played.
  // After the last level home is.
  const bool hasNext = IMG_CHANGE >= 1 && IMG_CHANGE < LEVEL_COUNT;
  std::vector<std::string> ahead = levelCompleteImageFiles();
  const std::vector<std::string> then = hasNext ? levelArt(IMG_CHANGE + 1) : HelloWorld::imageFiles();
  ahead.insert(ahead.end(), then.begin(), then.end());
  director.textureCache().prefetch(ahead);
  return true;
}

void LevelScene1::switchToLevelArt(int level) {
  pictureGuide->setTexture(guideImage(level));
  for (int k = 0; k < 9; ++k) showSmallPart(smallParts[k], level, k + 1);
  for (int k = 0; k < 9; ++k) bigParts[k]->setTexture(bigPartImage(level, k + 1));
}

void LevelScene1::leaveFor(std::unique_ptr<tk::Scene> scene) {
  auto& director = tk::Director::instance();
  // A pause popup can still be open under the level-complete popup of the last level, whose
  // buttons stay live; the next scene must not start with the game loop frozen. For the same
  // reason a pause tapped in the frame that leaves does not stop the loop (PausePopup).
  leaving_ = true;
  if (director.isPaused()) director.resume();
  director.replaceScene(std::move(scene), SCENE_FADE);
}
