// The one-minute clock, the time-up popup and the replay that starts the level afresh.
#include <memory>

#include "app/SharedAssets.h"
#include "bridge/AdCall_Jni.h"
#include "play/LevelScene1.h"
#include "toolkit/core/label.h"
#include "toolkit/core/log.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

namespace {
constexpr float TIME_UP_DELAY = 1.0f;
}  // namespace

// timeLeft starts at 120 and its remainder by 60 is shown, so the first tick gives 119 and
// "00:59". At 61 the label reads "00:01" and GameOver is set for one second later, a minute after
// the start.
void LevelScene1::Timer(float) {
  timeLeft -= 1;
  timeSeconds = timeLeft % 60;
  timeLabel->setString(tk::format("00:%02d", timeSeconds));
  if (timeSeconds == 1)
    scheduleOnce(
        "GameOver", [this](float dt) { GameOver(dt); }, TIME_UP_DELAY);
}

void LevelScene1::GameOver(float) {
  const float sx = screenScaleX, sy = screenScaleY;
  AdCall_Jni::showFullScreenAd();

  popupBg = addChild(tk::Sprite::create(director(), IMAGE_POPUP_BACKGROUND), 190);
  popupBg->setPosition(scaled(384, 540));
  popupBg->setScale(sx, sy);

  popupTitle = addChild(tk::Sprite::create(director(), "TIME-UP.png"), 191);
  popupTitle->setPosition(scaled(384, 650));
  popupTitle->setScale(sx, sy);

  auto replay = tk::MenuItemImage::create(director(), IMAGE_REPLAY, IMAGE_REPLAY,
                                          [this](tk::Node* sender) { Restart(sender); });
  // Taken before the move below, which leaves replay empty.
  popupButton = replay.get();
  popupButton->setPosition(scaled(384, 400));

  popupMenu = addChild(tk::Menu::create(director(), std::move(replay)), 192);
  popupMenu->setPosition(0, 0);

  // timeLeft is still near 60 here, so further ticks would start the display again from "00:59".
  unschedule("Timer");
  pauseBoard();
}

// IMG_CHANGE stays as it is, so the same level is built anew.
void LevelScene1::Restart(tk::Node*) {
  clickedSound();
  resumeEventListeners();
  leaveForChosenLevel();
}
