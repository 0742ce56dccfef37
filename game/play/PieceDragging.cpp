// The play layer's input: the four bottom controls, picking a piece up from the tray,
// carrying it with the finger, snapping it onto its own board point, dropping it back,
// and the Back key.
#include <memory>
#include <utility>

#include "app/GameState.h"
#include "play/BoardPositions.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "screens/ScreenSupport.h"
#include "toolkit/actions.h"
#include "toolkit/director.h"
#include "toolkit/sprite.h"

namespace {

constexpr float COMPLETION_TEST_DELAY = 0.4f;

bool hit(const tk::Sprite* sprite, tk::Vec2 point) {
  return sprite->boundingBox().containsPoint(point);
}

}  // namespace

void LevelScene1::updateTouchPoint(tk::Touch* touch) {
  touchPoint = screens::touchInLayer(*this, *touch);
}

void LevelScene1::runPressAnimation(tk::Sprite* control) {
  control->runAction(screens::makePressAnimation({screenScaleX, screenScaleY}));
}

bool LevelScene1::onTouchBegan(tk::Touch* touch, tk::Event*) {
  updateTouchPoint(touch);
  if (hit(soundButton, touchPoint)) {
    runPressAnimation(soundButton);
    SoundBtnClicked();
  }
  if (hit(pauseButton, touchPoint)) {
    clickedSound();
    runPressAnimation(pauseButton);
    PausePopup();
  }
  if (hit(homeButton, touchPoint)) {
    clickedSound();
    runPressAnimation(homeButton);
    leaveFor(HelloWorld::createScene());
  }
  if (hit(restartButton, touchPoint)) {
    clickedSound();
    runPressAnimation(restartButton);
    leaveForChosenLevel();
  }

  for (int k = 0; k < 9; ++k) {
    // A placed piece is only hidden and still lies on its board point, so without the placed test
    // a touch there would pick it up again. The first hit ends the search, which keeps one touch
    // from taking two pieces.
    if (!placed[k] && hit(smallParts[k], touchPoint)) {
      selectedPiece = k + 1;
      clickedSound();
      // Tray art is half the board size, so twice the screen scale shows the held piece as large
      // as its big part.
      smallParts[k]->runAction(
          tk::ScaleTo::create(0, screenScaleX + screenScaleX, screenScaleY + screenScaleY));
      break;
    }
  }
  return true;
}

void LevelScene1::onTouchMoved(tk::Touch* touch, tk::Event*) {
  updateTouchPoint(touch);
  if (selectedPiece < 1 || selectedPiece > 9) return;
  const int k = selectedPiece - 1;
  reorderChild(smallParts[k], 65);
  dragDot->setPosition(touchPoint);
  smallParts[k]->setPosition(touchPoint);
  // Only the piece's own target counts. With 88-point boxes at scale 1, piece 1 (target about 168,
  // 615) snaps at (250, 600), 82 and 15 away, but not at (260, 600), 92 away.
  if (!dragDot->boundingBox().intersectsRect(targetDots[k]->boundingBox())) return;
  placePiece(selectedPiece);
}

void LevelScene1::placePiece(int n) {
  const int k = n - 1;
  smallParts[k]->setPosition(scaled(BOARD_POSITIONS[k].x, BOARD_POSITIONS[k].y));
  smallParts[k]->setVisible(false);
  bigParts[k]->setVisible(true);
  // Scheduled before placed[k] is set, but the test runs 0.4 s later and so sees this piece as
  // placed.
  scheduleOnce(
      "PuzzleCompleted", [this](float dt) { PuzzleCompleted(dt); }, COMPLETION_TEST_DELAY);
  // Ends the drag while the finger is still down, so later moves and the lift leave the placed
  // piece alone.
  selectedPiece = 0;
  placed[k] = true;
  BellSound();
}

void LevelScene1::onTouchEnded(tk::Touch* touch, tk::Event*) {
  updateTouchPoint(touch);
  screens::logTouchEnded(*touch);
  if (selectedPiece < 1 || selectedPiece > 9) return;
  dropPiece(selectedPiece);
}

// Undoes a pick-up: the piece returns to the home that chooseTrayArrangement gave it, at tray
// size, and the probe goes back out of reach of the targets.
void LevelScene1::dropPiece(int n) {
  const int k = n - 1;
  selectedPiece = 0;
  dragDot->setPosition(scaled(DRAG_DOT_PARK, DRAG_DOT_PARK));
  smallParts[k]->setPosition(scaled(static_cast<float>(trayX[k]), static_cast<float>(trayY[k])));
  smallParts[k]->runAction(tk::ScaleTo::create(0, screenScaleX, screenScaleY));
}

void LevelScene1::onTouchCancelled(tk::Touch*, tk::Event*) { screens::logTouchCancelled(); }

void LevelScene1::onKeyReleased(tk::KeyCode keyCode, tk::Event*) {
  if (keyCode != tk::KEY_BACK) return;
  // leaveFor also cancels a waiting OpenLevel, so Back overrides a Next or Restart whose art is
  // still arriving.
  leaveFor(LevelScreen::createScene());
}
