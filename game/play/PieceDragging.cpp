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
#include "toolkit/core/actions.h"
#include "toolkit/core/director.h"
#include "toolkit/core/sprite.h"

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
    leaveFor(HelloWorld::createScene(director()));
  }
  if (hit(restartButton, touchPoint)) {
    clickedSound();
    runPressAnimation(restartButton);
    leaveForChosenLevel();
  }

  if (const int n = pieceUnder(touchPoint); n != 0) {
    // One piece is held at a time: a piece another finger holds goes back to its tray
    // rather than being left where that finger had carried it.
    if (selectedPiece != 0 && selectedPiece != n) dropPiece(selectedPiece);
    selectedPiece = n;
    clickedSound();
    smallParts[n - 1]->runAction(
        tk::ScaleTo::create(0, screenScaleX + screenScaleX, screenScaleY + screenScaleY));
  }
  return true;
}

int LevelScene1::pieceUnder(tk::Vec2 point) const {
  const auto& drawn = children();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    for (int k = 0; k < 9; ++k) {
      if (it->get() == smallParts[k]) {
        if (!placed[k] && hit(smallParts[k], point)) return k + 1;
        break;
      }
    }
  }
  return 0;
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
  screens::logTouchEnded(director(), *touch);
  dropHeldPiece();
}

void LevelScene1::dropHeldPiece() {
  if (selectedPiece >= 1 && selectedPiece <= 9) dropPiece(selectedPiece);
}

// Back in its slot at its normal size at once, even while the game loop stands still under
// a popup; a pick-up's growth still waiting for its action step is called off.
void LevelScene1::dropPiece(int n) {
  const int k = n - 1;
  selectedPiece = 0;
  dragDot->setPosition(scaled(DRAG_DOT_PARK, DRAG_DOT_PARK));
  smallParts[k]->setPosition(scaled(static_cast<float>(trayX[k]), static_cast<float>(trayY[k])));
  smallParts[k]->stopAllActions();
  smallParts[k]->setScale(screenScaleX, screenScaleY);
}

// A cancelled touch never ends: the system took the finger away, so the piece it held goes
// back to its tray as if it had been let go.
void LevelScene1::onTouchCancelled(tk::Touch*, tk::Event*) {
  screens::logTouchCancelled();
  dropHeldPiece();
}

// The popups take the board's input away; the end of a held piece's touch will not reach it.
void LevelScene1::pauseBoard() {
  dropHeldPiece();
  pauseEventListeners();
}

void LevelScene1::onKeyReleased(tk::KeyCode keyCode, tk::Event*) {
  if (keyCode != tk::KEY_BACK) return;
  leaveFor(LevelScreen::createScene(director()));
}
