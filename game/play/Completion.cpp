// The completion test after each placement, the level-complete popup with its sound and
// advertisement request, and the way on to the next level.
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/SharedAssets.h"
#include "bridge/AdCall_Jni.h"
#include "play/LevelScene1.h"
#include "screens/LevelScreen.h"
#include "screens/ScreenSupport.h"
#include "toolkit/core/director.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

namespace {
constexpr float POPUP_DELAY = 0.5f;
constexpr int COMPLETIONS_PER_AD = 2;
constexpr const char* LEVEL_COMPLETE_IMAGE = "level-complete.png";
constexpr const char* NEXT_IMAGE = "next2_btn.png";
}  // namespace

// Has to name the same images LevelComplete puts up, because prefetchWhatComesNext decodes this
// list while the level is still being played.
std::vector<std::string> LevelScene1::levelCompleteImageFiles() {
  return {IMAGE_POPUP_BACKGROUND, LEVEL_COMPLETE_IMAGE, NEXT_IMAGE, IMAGE_REPLAY};
}

// Runs after each placement and gives up at the first empty place, so it gets past the loop only
// with all nine pieces in. The popup then opens 0.5 s later, about 0.9 s after the last piece
// snapped in.
void LevelScene1::PuzzleCompleted(float) {
  for (bool isPlaced : placed) {
    if (!isPlaced) return;
  }
  scheduleOnce(
      "LevelComplete", [this](float dt) { LevelComplete(dt); }, POPUP_DELAY);
}

void LevelScene1::LevelComplete(float) {
  const float sx = screenScaleX, sy = screenScaleY;
  screens::playEffectIfSoundOn(director(), SOUND_LEVEL_COMPLETE);
  LOAD_ADD += 1;
  if (LOAD_ADD == COMPLETIONS_PER_AD) {
    AdCall_Jni::showChartboostSmallInterstitial();
    LOAD_ADD = 0;
  }

  popupBg = addChild(tk::Sprite::create(director(), IMAGE_POPUP_BACKGROUND), 190);
  popupBg->setPosition(scaled(384, 500));
  popupBg->setScale(sx, sy);

  popupTitle = addChild(tk::Sprite::create(director(), LEVEL_COMPLETE_IMAGE), 191);
  popupTitle->setPosition(scaled(384, 650));
  popupTitle->setScale(sx, sy);

  auto next = tk::MenuItemImage::create(director(), NEXT_IMAGE, NEXT_IMAGE,
                                        [this](tk::Node* sender) { goNext(sender); });
  popupButton = next.get();
  popupButton->setPosition(scaled(200, 400));

  auto replay = tk::MenuItemImage::create(director(), IMAGE_REPLAY, IMAGE_REPLAY,
                                          [this](tk::Node* sender) { Restart(sender); });
  popupSecondButton = replay.get();
  popupSecondButton->setPosition(scaled(550, 400));

  popupMenu = addChild(tk::Menu::create(director(), std::move(next), std::move(replay)), 192);
  popupMenu->setPosition(0, 0);

  unschedule("Timer");
  pauseBoard();
}

// After the last level there is no next one: Next leads to the level selection, where the
// child picks another picture. Waking the board under the open popup instead left a child
// whose taps on Pause froze the game beneath it.
void LevelScene1::goNext(tk::Node* sender) {
  // Next already taken, its level still waiting for its pictures: not another step on.
  if (isScheduled("OpenLevel")) return;
  clickedSound();
  resumeEventListeners();
  if (IMG_CHANGE >= 1 && IMG_CHANGE <= 5) {
    IMG_CHANGE += 1;
    leaveForChosenLevel();
  } else if (IMG_CHANGE >= 6 && IMG_CHANGE <= 23) {
    LockMethod();
  } else {
    leaveFor(LevelScreen::createScene(director()));
  }
  holdNextWhileTheLevelWaits(sender);
}

void LevelScene1::holdNextWhileTheLevelWaits(tk::Node* next) {
  if (!isScheduled("OpenLevel")) return;
  pauseBoard();
  const auto pressed = static_cast<float>(PRESS_GROWTH);
  next->setScale(pressed, pressed);
}

void LevelScene1::LockMethod() {
  // Raised before leaving, because leaveForChosenLevel and the new layer both read IMG_CHANGE.
  IMG_CHANGE += 1;
  leaveForChosenLevel();
}
