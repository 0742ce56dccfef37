/*
 * Checks a running game from outside by reading its globals, scene tree and the public fields of
 * its screen layers. Each check returns a message for the first broken rule, or an empty string
 * when all hold. checkGame covers the globals, then the running and incoming scenes, then the
 * paused state; it finds the screen type through layerOf and hands the layer to the matching
 * check. Those checks first prove through References that stored node pointers are live, and only
 * then read through them. checkPiecesAtRest is a separate, stricter check that the caller runs
 * when it knows whether a finger is down.
 */
#include "GameChecks.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "Sight.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/node.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"

namespace reliability {
namespace {

// Walks the tree depth first and includes the starting node itself, so a scene with one childless
// layer gives two nodes.
void collect(const tk::Node* node, std::unordered_set<const tk::Node*>& out) {
  out.insert(node);
  for (const auto& child : node->children()) collect(child.get(), out);
}

std::string format(const char* fmt, auto... args) {
  // snprintf cuts longer messages at 255 characters instead of overrunning the buffer.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, fmt, args...);
  return buffer;
}

// Checks the stored references of one layer against the nodes of its scene.
class References {
 public:
  // The live nodes are gathered once, here, so the object is valid only while the tree stays
  // unchanged. Only the pointer to where is kept, which suits the string literals passed in.
  References(const tk::Scene* scene, const char* where) : where_(where) { collect(scene, live_); }
  std::size_t nodes() const { return live_.size(); }

  // A reference that must be set and live.
  void required(const tk::Node* node, const char* field, int index = -1) {
    // The first failure is kept and later calls do nothing, so callers can list their fields
    // without testing after each one.
    if (!failure.empty()) return;
    // The pointer is only looked up by address, never followed, so a pointer to a node already
    // destroyed can be tested without reading its memory.
    if (node == nullptr)
      failure = describe(field, index) + " is null";
    else if (!live_.count(node))
      failure = describe(field, index) + " is not a live node of its scene";
  }
  // A reference that may be null (popups before the first one opens).
  void optional(const tk::Node* node, const char* field) {
    if (node != nullptr) required(node, field);
  }
  // Empty as long as every reference checked so far has passed.
  std::string failure;

 private:
  // A negative index means a plain field. For example "smallParts" with index 2 gives
  // "LevelScene1::smallParts[2]", which is piece 3, since indexes start at 0 and piece numbers at
  // 1.
  std::string describe(const char* field, int index) const {
    std::string s = std::string(where_) + "::" + field;
    if (index >= 0) s += "[" + std::to_string(index) + "]";
    return s;
  }
  const char* where_;
  std::unordered_set<const tk::Node*> live_;
};

std::string checkTitle(const tk::Scene* scene, const HelloWorld& t) {
  References refs(scene, "HelloWorld");
  refs.required(t.mainBackground, "mainBackground");
  refs.required(t.titleSprite, "titleSprite");
  refs.required(t.playButton, "playButton");
  return refs.failure;
}

std::string checkLevelSelection(const tk::Scene* scene, const LevelScreen& s, bool settled) {
  References refs(scene, "LevelScreen");
  refs.required(s.levelBackground, "levelBackground");
  refs.required(s.homeButton, "homeButton");
  refs.required(s.nextButton, "nextButton");
  refs.required(s.prevButton, "prevButton");
  for (int i = 0; i < LEVEL_COUNT; ++i) refs.required(s.levelThumbnails[i], "levelThumbnails", i);
  if (!refs.failure.empty()) return refs.failure;
  // Pages count from 1, so PAGE_COUNT itself is a valid page. The range is tested only when the
  // caller says the screen is settled.
  if (settled && (s.pageNumber < 1 || s.pageNumber > LevelScreen::PAGE_COUNT))
    return format("LevelScreen::pageNumber is %d", s.pageNumber);
  return "";
}

// Accepts "00:00" to "00:59" and nothing else: "00:60" fails on its tens digit and "0:59" on its
// length. The length test comes first so that the characters at 3 and 4 exist.
bool clockTextOk(const std::string& text) {
  if (text.size() != 5 || text.compare(0, 3, "00:") != 0) return false;
  return text[3] >= '0' && text[3] <= '5' && text[4] >= '0' && text[4] <= '9';
}

std::string checkPlay(const tk::Scene* scene, const LevelScene1& p) {
  References refs(scene, "LevelScene1");
  refs.required(p.playAreaBg, "playAreaBg");
  refs.required(p.pictureGuide, "pictureGuide");
  refs.required(p.homeButton, "homeButton");
  refs.required(p.restartButton, "restartButton");
  refs.required(p.pauseButton, "pauseButton");
  refs.required(p.soundButton, "soundButton");
  refs.required(p.timeFrame, "timeFrame");
  refs.required(p.timeLabel, "timeLabel");
  refs.required(p.dragDot, "dragDot");
  for (int i = 0; i < 9; ++i) {
    refs.required(p.bigParts[i], "bigParts", i);
    refs.required(p.smallParts[i], "smallParts", i);
    refs.required(p.targetDots[i], "targetDots", i);
  }
  // These fields may still be null, but once set they must point into this scene.
  refs.optional(p.popupBg, "popupBg");
  refs.optional(p.popupButton, "popupButton");
  refs.optional(p.popupSecondButton, "popupSecondButton");
  refs.optional(p.popupMenu, "popupMenu");
  refs.optional(p.popupTitle, "popupTitle");
  // Must return before the code below, which follows smallParts, bigParts and timeLabel.
  if (!refs.failure.empty()) return refs.failure;

  // 0 means no piece is held and 1 to 9 name one. The range test has to precede the next check,
  // which uses selectedPiece - 1 as an index.
  if (p.selectedPiece < 0 || p.selectedPiece > 9)
    return format("selectedPiece is %d", p.selectedPiece);
  if (p.selectedPiece > 0 && p.placed[p.selectedPiece - 1])
    return format("selectedPiece %d is a placed piece", p.selectedPiece);
  // The big part is visible exactly when its piece is placed. A hidden small part of an unplaced
  // piece passes here; checkPiecesAtRest catches it when the piece is not held.
  for (int i = 0; i < 9; ++i) {
    if (p.placed[i] && p.smallParts[i]->isVisible())
      return format("piece %d is placed but its small part is shown", i + 1);
    if (p.placed[i] && !p.bigParts[i]->isVisible())
      return format("piece %d is placed but its big part is hidden", i + 1);
    if (!p.placed[i] && p.bigParts[i]->isVisible())
      return format("piece %d is not placed but its big part is shown", i + 1);
  }
  if (!clockTextOk(p.timeLabel->string())) return "clock text is \"" + p.timeLabel->string() + "\"";
  return "";
}

}  // namespace

template <class T>
T* layerOf(const tk::Scene* scene) {
  // Only the first child is looked at, so the screen layer has to be at the front. A layer of
  // another type gives null from the cast.
  if (scene == nullptr || scene->children().empty()) return nullptr;
  return dynamic_cast<T*>(scene->children().front().get());
}
// The template body is in this source file, so other files can link only against the types
// instantiated here. A new screen type needs its own line.
template HelloWorld* layerOf<HelloWorld>(const tk::Scene*);
template LevelScreen* layerOf<LevelScreen>(const tk::Scene*);
template LevelScene1* layerOf<LevelScene1>(const tk::Scene*);

// None stands for no scene at all, Other for a scene whose first child is not one of the three
// known layers.
Screen screenOf(const tk::Scene* scene) {
  if (scene == nullptr) return Screen::None;
  if (layerOf<HelloWorld>(scene)) return Screen::Title;
  if (layerOf<LevelScreen>(scene)) return Screen::LevelSelection;
  if (layerOf<LevelScene1>(scene)) return Screen::Play;
  return Screen::Other;
}

const char* screenName(Screen screen) {
  switch (screen) {
    case Screen::None:
      return "none";
    case Screen::Title:
      return "title";
    case Screen::LevelSelection:
      return "level selection";
    case Screen::Play:
      return "play";
    case Screen::Other:
      return "other";
  }
  return "?";
}

std::size_t countNodes(const tk::Node* root) {
  std::unordered_set<const tk::Node*> all;
  collect(root, all);
  return all.size();
}

std::string checkGame(tk::Director& director, const CheckLimits& limits) {
  if (MUSIC != 0 && MUSIC != 1) return format("MUSIC is %d", MUSIC);
  if (LOAD_ADD != 0 && LOAD_ADD != 1) return format("LOAD_ADD is %d", LOAD_ADD);
  // 0 is allowed here, but a play scene needs at least 1, which is tested where that scene is
  // found.
  if (IMG_CHANGE < 0 || IMG_CHANGE > 24) return format("IMG_CHANGE is %d", IMG_CHANGE);

  const tk::Scene* running = director.runningScene();
  if (running == nullptr) return "no running scene";
  const tk::Scene* next = director.nextScene();
  // A fade may be under way or requested; there is never more than one scene on the way.
  for (const tk::Scene* scene : {running, next}) {
    // next is null when no scene change is under way.
    if (scene == nullptr) continue;
    const char* which = scene == running ? "running" : "incoming";
    if (scene->children().size() != 1)
      return format("%s scene holds %d children, not one screen layer", which,
                    int(scene->children().size()));
    // The count includes the scene node, so the limit covers it too.
    const std::size_t nodes = countNodes(scene);
    if (nodes > limits.maxNodesPerScene)
      return format("%s scene holds %d nodes", which, int(nodes));
    std::string failure;
    switch (screenOf(scene)) {
      case Screen::Title:
        // The dereference holds because screenOf has just matched the same cast on the same scene.
        failure = checkTitle(scene, *layerOf<HelloWorld>(scene));
        break;
      case Screen::LevelSelection:
        failure = checkLevelSelection(scene, *layerOf<LevelScreen>(scene), true);
        break;
      case Screen::Play:
        if (IMG_CHANGE < 1) return format("a play scene exists with IMG_CHANGE %d", IMG_CHANGE);
        failure = checkPlay(scene, *layerOf<LevelScene1>(scene));
        break;
      default:
        return format("%s scene shows no screen of the game", which);
    }
    if (!failure.empty()) return std::string(which) + " scene: " + failure;
  }
  // Only the pause popup stops the game loop, and nothing leaves the play scene while it is
  // up: a paused loop anywhere else freezes the game for good. Its resume button must show.
  if (director.isPaused()) {
    const LevelScene1* play = layerOf<LevelScene1>(running);
    if (play == nullptr)
      return std::string("game loop paused on the ") + screenName(screenOf(running)) + " screen";
    if (next != nullptr) return "game loop paused while a scene change is under way";
    // A menu scaled to 0 counts as closed. Reading it is sound because checkPlay above has already
    // found it either null or live.
    if (play->popupMenu == nullptr || play->popupMenu->scaleX() == 0)
      return "game loop paused with no pause popup on show";
    bool resumeShows = false;
    for (const Control& c : visibleControls(running))
      resumeShows = resumeShows || c.name.rfind("resume@", 0) == 0;
    if (!resumeShows) return "game loop paused with its resume button out of sight";
  }
  return "";
}

// Follows smallParts without testing that the nodes are live, so it needs a scene that would pass
// checkGame.
std::string checkPiecesAtRest(const tk::Director& director, bool aFingerIsDown) {
  // During a scene change nothing is judged, and the empty result means no complaint, not that the
  // pieces were looked at.
  if (director.nextScene() != nullptr || director.isInTransition()) return "";
  const LevelScene1* p = layerOf<LevelScene1>(director.runningScene());
  if (p == nullptr) return "";
  if (p->selectedPiece != 0 && !aFingerIsDown)
    return format("piece %d is held with no finger down", p->selectedPiece);
  for (int k = 0; k < 9; ++k) {
    // Pieces that are placed or in hand have no duty to be in the tray; k is 0-based and
    // selectedPiece 1-based.
    if (p->placed[k] || p->selectedPiece == k + 1) continue;
    const tk::Sprite* piece = p->smallParts[k];
    // Tray slots are stored unscaled: a trayX of 100 with a screenScaleX of 0.5 puts home at x =
    // 50.
    const tk::Vec2 home{static_cast<float>(p->trayX[k]) * p->screenScaleX,
                        static_cast<float>(p->trayY[k]) * p->screenScaleY};
    // Position and scale are compared exactly, so a piece still on its way back fails. Code that
    // puts a piece in its slot must arrive at the same float values as this product.
    if (!piece->isVisible() || piece->position() != home || piece->scaleX() != p->screenScaleX ||
        piece->scaleY() != p->screenScaleY)
      return format(
          "piece %d is neither held nor placed, and not at rest in its tray slot: at "
          "(%g, %g), scale (%g, %g)%s",
          k + 1, piece->position().x, piece->position().y, piece->scaleX(), piece->scaleY(),
          piece->isVisible() ? "" : ", hidden");
  }
  return "";
}

}  // namespace reliability
