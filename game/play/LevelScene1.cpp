// Building the play layer: controls, clock, tray, board, drop targets, level art and the
// audio state the sound switch asks for.
#include "play/LevelScene1.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/GameState.h"
#include "app/SharedAssets.h"
#include "play/BoardPositions.h"
#include "play/TrayArrangements.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "screens/ScreenSupport.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/label.h"
#include "toolkit/core/log.h"
#include "toolkit/core/sprite.h"

namespace {

constexpr const char* BACKGROUND_IMAGE = "playarea_bg.png";
constexpr const char* RESTART_IMAGE = "RestartBtn.png";
constexpr const char* PAUSE_IMAGE = "pauseBtn.png";
constexpr const char* CLOCK_IMAGE = "time.png";
constexpr const char* CLOCK_FONT = "Arial.ttf";
constexpr float CLOCK_POINTS = 20;
constexpr const char* SOUND_ON_IMAGE = "sound_on.png";
constexpr const char* SOUND_OFF_IMAGE = "sound_off.png";
constexpr const char* DOT_IMAGE = "dot.png";

std::string guideImage(int level) { return tk::format("L%d_bg.png", level); }

std::string smallPartImage(int level, int piece) {
  return tk::format("L%d_puzzle_small_parts_%02d.png", level, piece);
}

std::string bigPartImage(int level, int piece) {
  return tk::format("L%d_puzzle_big_parts_%02d.png", level, piece);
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
  piece->setContentSize(big == tk::Size{} ? SMALL_PART_SIZE_WITHOUT_IMAGE
                                          : tk::Size{big.width / 2, big.height / 2});
}

bool hasPicture(tk::TextureCache& textures, const std::string& file) {
  const std::shared_ptr<tk::Texture> texture = textures.addImage(file);
  return texture && texture->size() != tk::Size{};
}

// The level whose art a play scene shows: IMG_CHANGE's, or level 1's for any other value.
int artLevel(int level) { return level >= 1 && level <= LEVEL_COUNT ? level : 1; }

}  // namespace

std::unique_ptr<tk::Scene> LevelScene1::createScene(tk::Director& director) {
  return tk::Scene::createWith(director, create(director));
}

std::vector<std::string> LevelScene1::levelArtFiles(int level) {
  std::vector<std::string> names{guideImage(level)};
  for (int k = 1; k <= 9; ++k) names.push_back(smallPartImage(level, k));
  for (int k = 1; k <= 9; ++k) names.push_back(bigPartImage(level, k));
  return names;
}

bool LevelScene1::canBePlayed(tk::Director& director, int level) {
  tk::TextureCache& textures = director.textureCache();
  const int art = artLevel(level);
  for (int k = 1; k <= 9; ++k) {
    if (!hasPicture(textures, smallPartImage(art, k)) &&
        !hasPicture(textures, bigPartImage(art, k))) {
      tk::log("level %d cannot be played: piece %d has no picture", level, k);
      return false;
    }
  }
  return true;
}

std::unique_ptr<LevelScene1> LevelScene1::create(tk::Director& director) {
  return tk::createLayer<LevelScene1>(director);
}

std::vector<std::string> LevelScene1::controlImageFiles() {
  return {BACKGROUND_IMAGE, IMAGE_HOME,  RESTART_IMAGE,
          PAUSE_IMAGE,      CLOCK_IMAGE, MUSIC == 1 ? SOUND_ON_IMAGE : SOUND_OFF_IMAGE,
          DOT_IMAGE};
}

LevelScene1::~LevelScene1() = default;

tk::Vec2 LevelScene1::scaled(float x, float y) const {
  return {x * screenScaleX, y * screenScaleY};
}

bool LevelScene1::init() {
  if (!tk::Layer::init()) return false;
  screens::listenForInput(*this);
  resetPlayState();
  const screens::ScreenScale s = screens::readScreenScale(director());
  screenScaleX = s.x;
  screenScaleY = s.y;

  addBoardAndControls();
  if (!NO_CLOCK) addClock();
  addSoundSwitch();
  addPieces();
  addSnapProbes();
  if (!NO_CLOCK)
    schedule(
        "Timer", [this](float dt) { Timer(dt); }, 1.0f);
  prefetchWhatComesNext();
  return true;
}

void LevelScene1::resetPlayState() {
  timeLeft = 120;
  timeSeconds = 0;
  for (bool& p : placed) p = false;
  selectedPiece = 0;
}

tk::Sprite* LevelScene1::addScaledSprite(const std::string& file, tk::Vec2 at, int z) {
  tk::Sprite* sprite = addChild(tk::Sprite::create(director(), file), z);
  sprite->setPosition(at);
  sprite->setScale(screenScaleX, screenScaleY);
  return sprite;
}

void LevelScene1::addBoardAndControls() {
  const tk::Size visible = director().visibleSize();
  playAreaBg = addScaledSprite(BACKGROUND_IMAGE, {visible.width / 2, visible.height / 2}, 0);
  pictureGuide = addScaledSprite(guideImage(1), scaled(383.001221f, 425.14267f), 5);
  pictureGuide->setOpacity(75);
  homeButton = addScaledSprite(IMAGE_HOME, scaled(220, 62), 2);
  restartButton = addScaledSprite(RESTART_IMAGE, scaled(80, 62), 2);
  pauseButton = addScaledSprite(PAUSE_IMAGE, scaled(549, 62), 100);
}

bool LevelScene1::prepareClock(tk::Director& director) {
  if (director.assets().anyArriving({CLOCK_FONT})) return false;
  tk::Label::prepareGlyphs(director, "0123456789:", CLOCK_FONT, CLOCK_POINTS);
  return true;
}

// The clock's face and its "00:00", which Timer rewrites.
void LevelScene1::addClock() {
  timeFrame = addScaledSprite(CLOCK_IMAGE, scaled(384, 62), 100);
  timeLabel =
      addChild(tk::Label::createWithTTF(director(), "00:00", CLOCK_FONT, CLOCK_POINTS), 101);
  timeLabel->setPosition(scaled(384, 64));
  timeLabel->setScale(screenScaleX, screenScaleY);
  timeLabel->setTextColor(tk::Color4B{255, 255, 255, 255});
}

// The switch shows the sound setting the level starts with, and the audio follows it.
void LevelScene1::addSoundSwitch() {
  auto& audio = director().audio();
  if (MUSIC == 1) {
    soundButton = addScaledSprite(SOUND_ON_IMAGE, scaled(686, 62), 100);
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
  } else {
    soundButton = addScaledSprite(SOUND_OFF_IMAGE, scaled(686, 62), 100);
    audio.stopAllEffects();
    audio.stopBackgroundMusic(false);
  }
}

// The nine small parts at the slots of a random arrangement, and the nine big parts hidden at
// their board points, both showing level 1 until the level's own art replaces it.
void LevelScene1::addPieces() {
  chooseTrayArrangement(*this);
  for (int k = 0; k < 9; ++k) {
    smallParts[k] =
        addScaledSprite(smallPartImage(1, k + 1),
                        scaled(static_cast<float>(trayX[k]), static_cast<float>(trayY[k])), 60);
    showSmallPart(smallParts[k], 1, k + 1);
  }
  for (int k = 0; k < 9; ++k) {
    bigParts[k] = addScaledSprite(bigPartImage(1, k + 1),
                                  scaled(BOARD_POSITIONS[k].x, BOARD_POSITIONS[k].y), 65);
    bigParts[k]->setVisible(false);
  }
  if (IMG_CHANGE >= 1 && IMG_CHANGE <= LEVEL_COUNT) switchToLevelArt(IMG_CHANGE);
}

// The unseen probe that follows the finger and the unseen targets at the board points.
void LevelScene1::addSnapProbes() {
  dragDot = addScaledSprite(DOT_IMAGE, scaled(DRAG_DOT_PARK, DRAG_DOT_PARK), 0);
  dragDot->setOpacity(0);
  keepSnapSize(dragDot);

  for (int k = 0; k < 9; ++k) {
    targetDots[k] = addChild(tk::Sprite::create(director(), DOT_IMAGE), 2);
    targetDots[k]->setScale(screenScaleX, screenScaleY);
    targetDots[k]->setOpacity(0);
    keepSnapSize(targetDots[k]);
  }
  for (int k = 0; k < 9; ++k) {
    targetDots[k]->setPosition(scaled(BOARD_POSITIONS[k].x, BOARD_POSITIONS[k].y));
  }
}

// The level-complete popup opens at the end of every level, without a scene change that
// would give its images time to decode; they come first and stay from level to level.
// Next is the likeliest way on: the following level's art decodes while this one is played.
// After the last level home is.
void LevelScene1::prefetchWhatComesNext() {
  const bool hasNext = IMG_CHANGE >= 1 && IMG_CHANGE < LEVEL_COUNT;
  std::vector<std::string> ahead = levelCompleteImageFiles();
  const std::vector<std::string> then =
      hasNext ? levelArtFiles(IMG_CHANGE + 1) : HelloWorld::imageFiles();
  ahead.insert(ahead.end(), then.begin(), then.end());
  director().textureCache().prefetch(ahead);
}

void LevelScene1::switchToLevelArt(int level) {
  pictureGuide->setTexture(guideImage(level));
  for (int k = 0; k < 9; ++k) showSmallPart(smallParts[k], level, k + 1);
  for (int k = 0; k < 9; ++k) bigParts[k]->setTexture(bigPartImage(level, k + 1));
}

void LevelScene1::leaveFor(std::unique_ptr<tk::Scene> scene) {
  tk::Director& director = this->director();
  // The next scene must never start with the game loop frozen: a pause tapped in the frame
  // that leaves does not stop the loop (PausePopup), and a loop stopped now is restarted.
  leaving_ = true;
  unschedule("OpenLevel");  // whichever way out was asked for last wins
  if (director.isPaused()) director.resume();
  director.replaceScene(std::move(scene), SCENE_FADE_SECONDS);
}

// A level whose pieces cannot all be shown does not open: the child goes to the level
// selection to choose another.
void LevelScene1::leaveForChosenLevel() {
  if (director().assets().anyArriving(levelArtFiles(IMG_CHANGE))) {
    schedule(
        "OpenLevel", [this](float) { leaveForChosenLevel(); }, 0);
    return;
  }
  leaveFor(canBePlayed(director(), IMG_CHANGE) ? LevelScene1::createScene(director())
                                               : LevelScreen::createScene(director()));
}
