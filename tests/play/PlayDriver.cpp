#include "PlayDriver.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "PlayFixture.h"
#include "play/BoardPositions.h"
#include "play/LevelScene1.h"
#include "toolkit/label.h"
#include "toolkit/menu.h"
#include "toolkit/sprite.h"

const LevelScene1& PlayDriver::scene() const {
  const LevelScene1* layer = f_.play();
  if (layer == nullptr) throw std::logic_error("no play scene runs");
  return *layer;
}

const tk::Sprite* PlayDriver::smallPart(int piece) const { return scene().smallParts[piece - 1]; }
const tk::Sprite* PlayDriver::bigPart(int piece) const { return scene().bigParts[piece - 1]; }
bool PlayDriver::placed(int piece) const { return scene().placed[piece - 1]; }

int PlayDriver::placedCount() const {
  const auto& all = scene().placed;
  return static_cast<int>(std::count(std::begin(all), std::end(all), true));
}

int PlayDriver::held() const { return scene().selectedPiece; }

tk::Vec2 PlayDriver::trayHome(int piece) const {
  const LevelScene1& l = scene();
  return {static_cast<float>(l.trayX[piece - 1]) * l.screenScaleX,
          static_cast<float>(l.trayY[piece - 1]) * l.screenScaleY};
}

tk::Vec2 PlayDriver::boardPoint(int piece) const {
  const LevelScene1& l = scene();
  return {BOARD_POSITIONS[piece - 1].x * l.screenScaleX,
          BOARD_POSITIONS[piece - 1].y * l.screenScaleY};
}

tk::Vec2 PlayDriver::screenScale() const { return {scene().screenScaleX, scene().screenScaleY}; }
tk::Vec2 PlayDriver::lastTouch() const { return scene().touchPoint; }

const tk::Sprite* PlayDriver::background() const { return scene().playAreaBg; }
const tk::Sprite* PlayDriver::guide() const { return scene().pictureGuide; }
const tk::Sprite* PlayDriver::target(int piece) const { return scene().targetDots[piece - 1]; }
const tk::Sprite* PlayDriver::probe() const { return scene().dragDot; }

const tk::Sprite* PlayDriver::control(Control which) const {
  const LevelScene1& l = scene();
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
  return nullptr;
}

void PlayDriver::tap(Control which) { f_.tapNode(control(which)); }

const tk::Label* PlayDriver::clockLabel() const { return scene().timeLabel; }
const tk::Sprite* PlayDriver::clockFrame() const { return scene().timeFrame; }
std::string PlayDriver::clock() const { return scene().timeLabel->string(); }
int PlayDriver::secondsLeft() const { return scene().timeLeft; }
int PlayDriver::secondsShown() const { return scene().timeSeconds; }
bool PlayDriver::clockRunning() const { return scene().isScheduled("Timer"); }

PlayDriver::Popup PlayDriver::popup() const {
  const LevelScene1& l = scene();
  return {l.popupBg, l.popupTitle, l.popupButton, l.popupSecondButton, l.popupMenu};
}

void PlayDriver::tapPopupButton() { f_.tapNode(popup().button); }
void PlayDriver::tapSecondButton() { f_.tapNode(popup().second); }
bool PlayDriver::boardTakesInput() const { return !scene().eventListenersPaused(); }

void PlayDriver::solvePiece(int piece) {
  const tk::Vec2 from = PlayFixture::centre(smallPart(piece)), to = boardPoint(piece);
  f_.touch(tk::TouchPhase::Began, from);
  for (int k = 1; k <= 4; ++k) {
    const float t = static_cast<float>(k) / 5;
    f_.touch(tk::TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
  f_.touch(tk::TouchPhase::Moved, to);
  f_.touch(tk::TouchPhase::Ended, to);
}

void PlayDriver::solveAll(const std::vector<int>& order) {
  for (int piece : order) solvePiece(piece);
}

double PlayDriver::placeAt(int piece) {
  f_.touch(tk::TouchPhase::Began, PlayFixture::centre(smallPart(piece)));
  const double placedAt = f_.harness().now();
  f_.touch(tk::TouchPhase::Moved, boardPoint(piece));
  f_.touch(tk::TouchPhase::Ended, boardPoint(piece));
  return placedAt;
}
