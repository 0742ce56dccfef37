// The play scene: one level's board, tray, controls, clock and popups. The layer is built
// afresh for every level, restart and next level; only the globals of app/GameState.h
// pass from one play scene to the next.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/events.h"
#include "toolkit/core/geometry.h"
#include "toolkit/core/scene.h"

namespace tk {
class Label;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace tk

class LevelScene1 : public tk::Layer {
 public:
  // A new scene holding one new play layer for the level in IMG_CHANGE.
  static std::unique_ptr<tk::Scene> createScene(tk::Director& director);
  // A built play layer, or nullptr when the base layer cannot be initialised.
  static std::unique_ptr<LevelScene1> create(tk::Director& director);
  using tk::Layer::Layer;
  // The images every level shows (background, controls, the snap probe), for decoding them
  // before a play scene is built.
  static std::vector<std::string> controlImageFiles();
  // The images of the level-complete popup, the same on every level.
  static std::vector<std::string> levelCompleteImageFiles();
  // The pictures of one level (1..24): the guide and the nine pieces, small and big.
  static std::vector<std::string> levelArtFiles(int level);
  // Readies the clock's font and digits, so that a level's first frame does not open the font;
  // false (and nothing done) while the font is still on its way.
  static bool prepareClock(tk::Director& director);
  // Whether a play scene for `level` (as IMG_CHANGE) can show every piece in its tray: each
  // has a picture that can be read, its small part or else its big part. Logs why not.
  static bool canBePlayed(tk::Director& director, int level);

  ~LevelScene1() override;
  bool init() override;
  virtual bool onTouchBegan(tk::Touch* touch, tk::Event* event);
  virtual void onTouchMoved(tk::Touch* touch, tk::Event* event);
  virtual void onTouchEnded(tk::Touch* touch, tk::Event* event);
  virtual void onTouchCancelled(tk::Touch* touch, tk::Event* event);
  virtual void onKeyReleased(tk::KeyCode keyCode, tk::Event* event);

  // Fields in declaration order; node pointers are non-owning (the layer owns its children
  // and they live exactly as long as the scene). Piece n (1..9) lives at index n - 1.
  tk::Vec2 touchPoint{};
  float screenScaleX = 0;
  float screenScaleY = 0;
  int timeLeft = 0;
  int timeSeconds = 0;
  tk::Sprite* playAreaBg = nullptr;
  tk::Sprite* pictureGuide = nullptr;
  tk::Sprite* homeButton = nullptr;
  tk::Sprite* restartButton = nullptr;
  tk::Sprite* bigParts[9] = {};
  tk::Sprite* smallParts[9] = {};
  int trayX[9] = {};
  int trayY[9] = {};
  tk::Sprite* targetDots[9] = {};
  tk::Sprite* dragDot = nullptr;
  bool placed[9] = {};
  int selectedPiece = 0;
  tk::Sprite* popupBg = nullptr;
  tk::MenuItemImage* popupButton = nullptr;
  tk::MenuItemImage* popupSecondButton = nullptr;
  tk::Menu* popupMenu = nullptr;
  tk::Sprite* popupTitle = nullptr;
  tk::Sprite* pauseButton = nullptr;
  tk::Sprite* soundButton = nullptr;
  tk::Sprite* timeFrame = nullptr;
  tk::Label* timeLabel = nullptr;

  // Countdown and time-up (Countdown.cpp).
  void Timer(float dt);
  void GameOver(float dt);
  void Restart(tk::Node* sender);
  // Pause popup, sound switch and effects (PauseAndSound.cpp).
  void PausePopup();
  void ResumeBtnClicked(tk::Node* sender);
  void SoundBtnClicked();
  void clickedSound();
  void BellSound();
  // Completion test, level-complete popup and the way to the next level (Completion.cpp).
  void PuzzleCompleted(float dt);
  void LevelComplete(float dt);
  void goNext(tk::Node* sender);
  void LockMethod();

 private:
  // Design point (x, y) scaled per axis to this screen.
  tk::Vec2 scaled(float x, float y) const;
  // The steps of the build, in the order they run.
  void resetPlayState();
  void addBoardAndControls();
  void addClock();
  void addSoundSwitch();
  void addPieces();
  void addSnapProbes();
  void prefetchWhatComesNext();
  // A child sprite of `file` centred on `at`, scaled sx, sy.
  tk::Sprite* addScaledSprite(const std::string& file, tk::Vec2 at, int z);
  void switchToLevelArt(int level);
  void updateTouchPoint(tk::Touch* touch);
  void runPressAnimation(tk::Sprite* control);
  void placePiece(int n);
  // Replaces the running scene through the usual fade.
  void leaveFor(std::unique_ptr<tk::Scene> scene);
  // Leaves for the level in IMG_CHANGE once its pictures are there (a page may still be
  // streaming them in), checking again each frame until then, or for the level selection when
  // the level cannot be played. Every way into a level (Next, Restart, Replay) goes through
  // here.
  void leaveForChosenLevel();
  // While the level Next chose waits for its pictures, Next stays pressed (so the child sees
  // the tap was taken) and the board under the popup takes no input.
  void holdNextWhileTheLevelWaits(tk::Node* next);
  void dropPiece(int n);
  // Sends the held piece, if a finger holds one, back to its tray.
  void dropHeldPiece();
  // The piece (1..9) not yet placed whose small part is drawn on top at `point`, or 0.
  int pieceUnder(tk::Vec2 point) const;
  // Pauses the layer's own input for a popup, letting go of a held piece first.
  void pauseBoard();

  // Set once a scene change away from this layer has been asked for.
  bool leaving_ = false;
};
