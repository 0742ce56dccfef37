#include "screens/HelloWorld.h"

#include "app/GameState.h"
#include "bridge/AdCall_Jni.h"
#include "screens/LevelScreen.h"
#include "screens/ScreenSupport.h"
#include "toolkit/actions.h"
#include "toolkit/director.h"
#include "toolkit/particles.h"
#include "toolkit/sprite.h"

namespace {

constexpr tk::Vec2 kParticlesAt{384, 512};
constexpr tk::Vec2 kTitleStart{383, 1100};  // above the top edge, out of sight
constexpr tk::Vec2 kTitleRest{383, 725};
constexpr float kTitleDropSeconds = 2.0f;
constexpr tk::Vec2 kPlayAt{385, 385};
constexpr float kPulseHalfSeconds = 1.0f;
constexpr float kPulseShrink = 0.9f;
constexpr float kFadeSeconds = 0.5f;

enum ZOrder { kZBackground = 0, kZTitle = 2, kZParticles = 4, kZPlay = 5 };

constexpr const char* kBackgroundImage = "mainscreen_bg_1.png";
constexpr const char* kTitleImage = "tittle.png";
constexpr const char* kPlayImage = "Main_PLAY.png";

}  // namespace

std::unique_ptr<tk::Scene> HelloWorld::createScene() { return tk::Scene::createWith(create()); }

std::unique_ptr<HelloWorld> HelloWorld::create() { return tk::createLayer<HelloWorld>(); }

std::vector<std::string> HelloWorld::imageFiles() { return {kBackgroundImage, kTitleImage, kPlayImage}; }

HelloWorld::~HelloWorld() = default;

bool HelloWorld::init() {
  if (!tk::Layer::init()) return false;
  tk::Director& director = tk::Director::instance();
  tk::EventDispatcher& events = director.eventDispatcher();

  auto keys = tk::KeyboardListener::create();
  keys->onKeyReleased = [this](tk::KeyCode code, tk::Event* event) { onKeyReleased(code, event); };
  events.addEventListenerWithSceneGraphPriority(std::move(keys), this);

  const tk::Size visible = director.visibleSize();
  const screens::ScreenScale s = screens::readScreenScale();
  screenScaleX = s.x;
  screenScaleY = s.y;

  auto touches = tk::TouchListener::create();
  touches->swallowTouches = false;
  touches->onTouchBegan = [this](tk::Touch* t, tk::Event* e) { return onTouchBegan(t, e); };
  touches->onTouchMoved = [this](tk::Touch* t, tk::Event* e) { onTouchMoved(t, e); };
  touches->onTouchEnded = [this](tk::Touch* t, tk::Event* e) { onTouchEnded(t, e); };
  touches->onTouchCancelled = [this](tk::Touch* t, tk::Event* e) { onTouchCancelled(t, e); };
  events.addEventListenerWithSceneGraphPriority(std::move(touches), this);

  mainBackground = addChild(tk::Sprite::create(kBackgroundImage), kZBackground);
  mainBackground->setPosition(visible.width / 2, visible.height / 2);
  mainBackground->setScale(s.x, s.y);

  tk::ParticleSystem* particles = addChild(tk::ParticleSystem::create("bg.plist"), kZParticles);
  particles->setPosition(screens::scaled(kParticlesAt, s));

  titleSprite = addChild(tk::Sprite::create(kTitleImage), kZTitle);
  titleSprite->setPosition(screens::scaled(kTitleStart, s));
  titleSprite->setScale(s.x, s.y);
  titleSprite->runAction(tk::EaseBounceOut::create(
      tk::MoveTo::create(kTitleDropSeconds, screens::scaled(kTitleRest, s))));

  playButton = addChild(tk::Sprite::create(kPlayImage), kZPlay);
  playButton->setPosition(screens::scaled(kPlayAt, s));
  playButton->setScale(s.x, s.y);
  // From the first pulse on the button's scale is uniform: the mean of the two factors.
  const float meanScale = (s.x + s.y) / 2;
  playButton->runAction(tk::RepeatForever::create(
      tk::Sequence::create(tk::ScaleTo::create(kPulseHalfSeconds, meanScale * kPulseShrink),
                           tk::ScaleTo::create(kPulseHalfSeconds, meanScale))));

  tk::AudioPlayer& audio = director.audio();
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
    tk::Director::instance().replaceScene(LevelScreen::createScene(), kFadeSeconds);
  }
  // Claim every touch so that its moves and end come here too.
  return true;
}

void HelloWorld::onTouchMoved(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
}

void HelloWorld::onTouchEnded(tk::Touch* touch, tk::Event*) {
  touchPoint = screens::touchInLayer(*this, *touch);
  screens::logTouchEnded(*touch);
}

void HelloWorld::onTouchCancelled(tk::Touch*, tk::Event*) { screens::logTouchCancelled(); }

void HelloWorld::onKeyReleased(tk::KeyCode keyCode, tk::Event*) {
  // The host decides what Back means on the title screen.
  if (keyCode == tk::KEY_BACK) AdCall_Jni::BackButtonClicked();
}

void HelloWorld::clickedSound() { screens::playTapSound(); }
