/*
 * Builds the title screen and carries a tap on Play to the level selection. The build places the
 * nodes from design coordinates multiplied by per-axis screen factors, starts the title drop and
 * the button pulse, and sets the audio to match MUSIC. It also stores the factors that the touch
 * handler later needs for the press animation, so it has to run before input arrives. A touch on
 * Play leads to a step that either replaces the scene or repeats itself while images are still
 * arriving.
 */
#include "screens/HelloWorld.h"

#include "app/GameState.h"
#include "app/SharedAssets.h"
#include "bridge/AdCall_Jni.h"
#include "screens/LevelScreen.h"
#include "screens/ScreenSupport.h"
#include "toolkit/core/actions.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/particles.h"
#include "toolkit/core/sprite.h"

namespace {

constexpr tk::Vec2 PARTICLES_AT{384, 512};
constexpr tk::Vec2 TITLE_START{383, 1100};  // above the top edge, out of sight
// Same x as the start, so the title falls straight down: 1100 - 725 = 375 design units, or 750 on
// a screen whose vertical factor is 2.
constexpr tk::Vec2 TITLE_REST{383, 725};
constexpr float TITLE_DROP_SECONDS = 2.0f;
constexpr tk::Vec2 PLAY_AT{385, 385};
// One half shrinks and the other grows, so a full pulse takes two seconds.
constexpr float PULSE_HALF_SECONDS = 1.0f;
constexpr float PULSE_SHRINK = 0.9f;

// The title passes behind the particles, while Play stays in front of them.
enum ZOrder { Z_BACKGROUND = 0, Z_TITLE = 2, Z_PARTICLES = 4, Z_PLAY = 5 };

constexpr const char* BACKGROUND_IMAGE = "mainscreen_bg_1.png";
constexpr const char* TITLE_IMAGE = "tittle.png";
constexpr const char* PLAY_IMAGE = "Main_PLAY.png";

}  // namespace

std::unique_ptr<tk::Scene> HelloWorld::createScene(tk::Director& director) {
  return tk::Scene::createWith(director, create(director));
}

std::unique_ptr<HelloWorld> HelloWorld::create(tk::Director& director) {
  return tk::createLayer<HelloWorld>(director);
}

std::vector<std::string> HelloWorld::imageFiles() {
  return {BACKGROUND_IMAGE, TITLE_IMAGE, PLAY_IMAGE};
}

HelloWorld::~HelloWorld() = default;

bool HelloWorld::init() {
  // Nothing has been added yet when the base layer fails, and create then yields nullptr.
  if (!tk::Layer::init()) return false;
  tk::Director& director = this->director();
  screens::listenForInput(*this);

  const tk::Size visible = director.visibleSize();
  const screens::ScreenScale s = screens::readScreenScale(director);
  screenScaleX = s.x;
  screenScaleY = s.y;

  // The background is centred on the visible area itself, not on a scaled design point.
  mainBackground = addChild(tk::Sprite::create(director, BACKGROUND_IMAGE), Z_BACKGROUND);
  mainBackground->setPosition(visible.width / 2, visible.height / 2);
  mainBackground->setScale(s.x, s.y);

  tk::ParticleSystem* particles =
      addChild(tk::ParticleSystem::create(director, "bg.plist"), Z_PARTICLES);
  particles->setPosition(screens::scaled(PARTICLES_AT, s));

  titleSprite = addChild(tk::Sprite::create(director, TITLE_IMAGE), Z_TITLE);
  titleSprite->setPosition(screens::scaled(TITLE_START, s));
  titleSprite->setScale(s.x, s.y);
  titleSprite->runAction(tk::EaseBounceOut::create(
      tk::MoveTo::create(TITLE_DROP_SECONDS, screens::scaled(TITLE_REST, s))));

  playButton = addChild(tk::Sprite::create(director, PLAY_IMAGE), Z_PLAY);
  playButton->setPosition(screens::scaled(PLAY_AT, s));
  playButton->setScale(s.x, s.y);
  // From the first pulse on the button's scale is uniform: the mean of the two factors.
  const float meanScale = (s.x + s.y) / 2;
  // With factors 1.0 and 1.2 the mean is 1.1: the button shrinks to 0.99 on both axes, then grows
  // to 1.1, and repeats.
  playButton->runAction(tk::RepeatForever::create(
      tk::Sequence::create(tk::ScaleTo::create(PULSE_HALF_SECONDS, meanScale * PULSE_SHRINK),
                           tk::ScaleTo::create(PULSE_HALF_SECONDS, meanScale))));

  tk::AudioPlayer& audio = director.audio();
  // The player may come here from a screen where sound was switched either way, so both branches
  // set the audio state explicitly.
  if (MUSIC == 1) {
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    audio.playBackgroundMusic(SOUND_MUSIC, true);
  } else {
    audio.pauseAllEffects();
    audio.pauseBackgroundMusic();
  }
  // Play leads to the level selection: its images decode while the title shows.
  director.textureCache().prefetch(LevelScreen::imageFiles());
  return true;
}

bool HelloWorld::onTouchBegan(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
  if (playButton->boundingBox().containsPoint(touchPoint)) {
    clickedSound();
    playButton->runAction(screens::makePressAnimation({screenScaleX, screenScaleY}));
    openLevelSelection();
  }
  // Claim every touch so that its moves and end come here too.
  return true;
}

void HelloWorld::openLevelSelection() {
  if (director().assets().anyArriving(LevelScreen::imageFiles())) {
    schedule(
        "OpenLevelSelection", [this](float) { openLevelSelection(); }, 0);
    return;
  }
  // Stops the repeat before leaving; otherwise the next frame would ask for another level
  // selection during the fade. On a first call that finds the images ready there is no repeat to
  // stop.
  unschedule("OpenLevelSelection");
  director().replaceScene(LevelScreen::createScene(director()), SCENE_FADE_SECONDS);
}

void HelloWorld::onTouchMoved(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
}

// Play has already acted when the finger came down, so lifting it only records the point and logs
// it.
void HelloWorld::onTouchEnded(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
  screens::logTouchEnded(director(), *touch);
}

void HelloWorld::onTouchCancelled(tk::Touch*, tk::Event*) { screens::logTouchCancelled(); }

void HelloWorld::onKeyReleased(tk::KeyCode keyCode, tk::Event*) {
  // The host decides what Back means on the title screen.
  if (keyCode == tk::KEY_BACK) AdCall_Jni::BackButtonClicked();
}

void HelloWorld::clickedSound() { screens::playTapSound(director()); }
