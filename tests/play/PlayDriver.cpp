/*
 * Reads the running play scene's own fields and turns a test's moves into touches. The field
 * accessors go through layer(), which looks the scene up afresh on each call, so one driver stays
 * usable after a restart replaces the scene. Pointers it hands out belong to that scene. Drags go
 * through the touch_ callback, while taps go straight to the harness.
 */
#include "PlayDriver.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "play/BoardPositions.h"
#include "play/LevelScene1.h"
#include "toolkit/core/label.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

// The bounding box is in the parent's space, so the parent converts its middle to world points; a
// node without a parent has nothing to convert.
tk::Vec2 PlayDriver::centre(const tk::Node* node) {
  const tk::Rect box = node->boundingBox();
  return node->parent() ? node->parent()->convertToWorldSpace({box.midX(), box.midY()})
                        : tk::Vec2{box.midX(), box.midY()};
}

// The play layer is the running scene's first child; the cast gives nullptr when another kind of
// screen is there.
const LevelScene1* PlayDriver::scene() const {
  const tk::Scene* running = harness_.runningScene();
  if (running == nullptr || running->children().empty()) return nullptr;
  return dynamic_cast<const LevelScene1*>(running->children().front().get());
}

// Throws instead of returning null, so the accessors below can dereference the result unchecked.
const LevelScene1& PlayDriver::layer() const {
  const LevelScene1* play = scene();
  if (play == nullptr) throw std::logic_error("no play scene runs");
  return *play;
}

// Piece numbers must be 1 to 9; they are not checked before being turned into an index.
const tk::Sprite* PlayDriver::smallPart(int piece) const { return layer().smallParts[piece - 1]; }
const tk::Sprite* PlayDriver::bigPart(int piece) const { return layer().bigParts[piece - 1]; }
bool PlayDriver::placed(int piece) const { return layer().placed[piece - 1]; }

int PlayDriver::placedCount() const {
  const auto& all = layer().placed;
  return static_cast<int>(std::count(std::begin(all), std::end(all), true));
}

int PlayDriver::held() const { return layer().selectedPiece; }

// Tray places are stored in design points and scaled per axis here.
tk::Vec2 PlayDriver::trayHome(int piece) const {
  const LevelScene1& l = layer();
  return {static_cast<float>(l.trayX[piece - 1]) * l.screenScaleX,
          static_cast<float>(l.trayY[piece - 1]) * l.screenScaleY};
}

tk::Vec2 PlayDriver::boardPoint(int piece) const {
  const LevelScene1& l = layer();
  return {BOARD_POSITIONS[piece - 1].x * l.screenScaleX,
          BOARD_POSITIONS[piece - 1].y * l.screenScaleY};
}

tk::Vec2 PlayDriver::screenScale() const { return {layer().screenScaleX, layer().screenScaleY}; }
tk::Vec2 PlayDriver::lastTouch() const { return layer().touchPoint; }

const tk::Sprite* PlayDriver::background() const { return layer().playAreaBg; }
const tk::Sprite* PlayDriver::guide() const { return layer().pictureGuide; }
const tk::Sprite* PlayDriver::target(int piece) const { return layer().targetDots[piece - 1]; }
const tk::Sprite* PlayDriver::probe() const { return layer().dragDot; }

const tk::Sprite* PlayDriver::control(Control which) const {
  const LevelScene1& l = layer();
  switch (which) {
    case Control::Sound:
      return l.soundButton;
    case Control::Pause:
      return l.pauseButton;
    case Control::Home:
      return l.homeButton;
    case Control::Restart:
      return l.restartButton;
  }
  // Reached only by a value outside the enum.
  return nullptr;
}

void PlayDriver::tap(Control which) { harness_.tap(centre(control(which))); }

const tk::Label* PlayDriver::clockLabel() const { return layer().timeLabel; }
const tk::Sprite* PlayDriver::clockFrame() const { return layer().timeFrame; }
std::string PlayDriver::clock() const { return layer().timeLabel->string(); }
int PlayDriver::secondsLeft() const { return layer().timeLeft; }
int PlayDriver::secondsShown() const { return layer().timeSeconds; }
// The name must match the key under which the scene schedules its clock.
bool PlayDriver::clockRunning() const { return layer().isScheduled("Timer"); }

PlayDriver::Popup PlayDriver::popup() const {
  const LevelScene1& l = layer();
  // The order must follow the fields of Popup, since they are filled by position.
  return {l.popupBg, l.popupTitle, l.popupButton, l.popupSecondButton, l.popupMenu};
}

// Needs an open popup, as centre() dereferences the button.
void PlayDriver::tapPopupButton() { harness_.tap(centre(popup().button)); }
void PlayDriver::tapSecondButton() { harness_.tap(centre(popup().second)); }
bool PlayDriver::boardTakesInput() const { return !layer().eventListenersPaused(); }

void PlayDriver::solvePiece(int piece) {
  // Both ends are fixed before the first touch, because the part then follows the finger.
  const tk::Vec2 from = centre(smallPart(piece)), to = boardPoint(piece);
  touch_(tk::TouchPhase::Began, from);
  for (int k = 1; k <= 4; ++k) {
    // Four moves cover 0.2 to 0.8 of the way: from x 100 to 200 they are 120, 140, 160 and 180.
    // The fifth uses the exact end point, free of rounding.
    const float t = static_cast<float>(k) / 5;
    touch_(tk::TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  touch_(tk::TouchPhase::Moved, to);
  touch_(tk::TouchPhase::Ended, to);
}

void PlayDriver::solveAll(const std::vector<int>& order) {
  for (int piece : order) solvePiece(piece);
}

double PlayDriver::placeAt(int piece) {
  touch_(tk::TouchPhase::Began, centre(smallPart(piece)));
  // Read after the frame of the first touch and before the move is sent, so it excludes the frame
  // that delivers the move.
  const double placedAt = harness_.now();
  touch_(tk::TouchPhase::Moved, boardPoint(piece));
  touch_(tk::TouchPhase::Ended, boardPoint(piece));
  return placedAt;
}
