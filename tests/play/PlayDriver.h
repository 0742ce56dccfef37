// The running play scene as a child meets it: the pieces in the tray and on the board, the
// controls along the bottom, the clock and the popup on top, and the moves that touch them.
// The one place the play tests read the scene's own fields; it follows the scene the harness
// runs now, across restarts and next levels.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/events.h"
#include "toolkit/core/geometry.h"

class LevelScene1;

namespace tk {
namespace testing {
class Harness;
}
class Label;
class Menu;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace tk

class PlayDriver {
 public:
  // Sends one touch of finger 0 and runs the frame that delivers it; may be empty for a driver
  // that only reads the scene (a suite that checks every frame in its own way).
  using Touch = std::function<void(tk::TouchPhase, tk::Vec2)>;
  PlayDriver(tk::testing::Harness& harness, Touch touch)
      : harness_(harness), touch_(std::move(touch)) {}

  // The running scene's play layer, or nullptr when another screen runs.
  const LevelScene1* scene() const;
  // A node's centre, in world points: where a finger taps it.
  static tk::Vec2 centre(const tk::Node* node);

  // Pieces are numbered 1..9. The small part waits in the tray and follows the finger; the big
  // part shows on the board once the piece is placed.
  const tk::Sprite* smallPart(int piece) const;
  const tk::Sprite* bigPart(int piece) const;
  bool placed(int piece) const;
  int placedCount() const;
  // The piece the finger carries, or 0.
  int held() const;
  // Where the piece waits in the tray, and where it belongs on the board, in world points.
  tk::Vec2 trayHome(int piece) const;
  tk::Vec2 boardPoint(int piece) const;
  // The per-axis scale everything on the board is drawn at.
  tk::Vec2 screenScale() const;
  // The last point the scene's own touch handling saw.
  tk::Vec2 lastTouch() const;

  // The board's fixtures: its background, the faint guide picture, the drop target of each
  // piece and the probe that carries the finger's point.
  const tk::Sprite* background() const;
  const tk::Sprite* guide() const;
  const tk::Sprite* target(int piece) const;
  const tk::Sprite* probe() const;

  enum class Control { Sound, Pause, Home, Restart };
  const tk::Sprite* control(Control which) const;
  void tap(Control which);

  // The clock's label and frame (nullptr when the level runs without a clock), its text, and
  // the seconds it counts from.
  const tk::Label* clockLabel() const;
  const tk::Sprite* clockFrame() const;
  std::string clock() const;
  int secondsLeft() const;
  int secondsShown() const;
  bool clockRunning() const;

  // The popup opened last; every part is nullptr when none has opened.
  struct Popup {
    const tk::Sprite* background = nullptr;
    const tk::Sprite* title = nullptr;
    const tk::MenuItemImage* button = nullptr;  // resume, next or replay
    const tk::MenuItemImage* second = nullptr;  // replay beside next
    const tk::Menu* menu = nullptr;
  };
  Popup popup() const;
  bool popupOpen() const { return popup().menu != nullptr; }
  void tapPopupButton();
  void tapSecondButton();
  // Whether the board and its controls answer touches (no popup over them).
  bool boardTakesInput() const;

  // Picks the piece up at its centre and drags it onto its board point in five moves (and lets
  // go), one frame after every touch.
  void solvePiece(int piece);
  void solveAll(const std::vector<int>& order = {1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Picks the piece up and moves the finger straight onto its board point; returns the time of
  // the move that placed it.
  double placeAt(int piece);

 private:
  const LevelScene1& layer() const;
  tk::testing::Harness& harness_;
  Touch touch_;
};
