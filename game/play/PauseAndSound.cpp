// The pause popup, the sound switch and the two effects of the play scene.
#include <memory>

#include "app/GameState.h"
#include "app/SharedAssets.h"
#include "play/LevelScene1.h"
#include "screens/ScreenSupport.h"
#include "toolkit/core/director.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

void LevelScene1::clickedSound() { screens::playTapSound(director()); }

// placePiece rings this when a piece snaps onto its board point.
void LevelScene1::BellSound() { screens::playEffectIfSoundOn(director(), SOUND_BELL); }

void LevelScene1::PausePopup() {
  tk::Director& director = this->director();
  const tk::Size visible = director.visibleSize();
  clickedSound();

  // Depths 150 and 151 keep the popup above a dragged piece, which onTouchMoved raises to 65.
  popupBg = addChild(tk::Sprite::create(director, IMAGE_POPUP_BACKGROUND), 150);
  popupBg->setPosition(visible.width / 2, visible.height / 2);
  popupBg->setScale(screenScaleX, screenScaleY);

  auto resume = tk::MenuItemImage::create(director, "popup_pause.png", "popup_pause.png",
                                          [this](tk::Node* sender) { ResumeBtnClicked(sender); });
  // The raw pointer is taken before the move below hands the item over to the menu.
  popupButton = resume.get();
  popupButton->setPosition(scaled(384, 580));

  popupMenu = addChild(tk::Menu::create(director, std::move(resume)), 151);
  popupMenu->setPosition(0, 0);

  // Once a scene change has been asked for, the loop keeps running, because a paused director
  // would hold up the fade.
  if (!leaving_) director.pause();
  pauseBoard();
}

void LevelScene1::ResumeBtnClicked(tk::Node*) {
  clickedSound();
  director().resume();
  // The popup is hidden by scaling it to zero and its nodes stay children of the layer. The
  // board's listeners, stopped by pauseBoard, start again last.
  popupBg->setScale(0);
  popupMenu->setScale(0);
  resumeEventListeners();
}

void LevelScene1::SoundBtnClicked() {
  tk::Director& director = this->director();
  auto& audio = director.audio();
  // MUSIC is a global, so the choice outlives this layer and the title screen reads it too.
  if (MUSIC == 1) {
    soundButton->setTexture(director.textureCache().addImage("sound_off.png"));
    MUSIC = 0;
    audio.stopAllEffects();
    audio.stopBackgroundMusic(false);
  } else {
    soundButton->setTexture(director.textureCache().addImage("sound_on.png"));
    MUSIC = 1;
    audio.resumeAllEffects();
    audio.resumeBackgroundMusic();
    audio.playBackgroundMusic(SOUND_MUSIC, true);
  }
}
