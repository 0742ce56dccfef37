#include "StormDriver.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "GameChecks.h"
#include "PlayDriver.h"
#include "Sight.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "play/TrayArrangements.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/events.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

namespace reliability {
namespace {

using tk::Vec2;

// Something worth touching, with how often the storm aims at it.
struct Target {
  Vec2 at;
  int weight;
  int piece = 0;  // 1..9 for a small part of the play scene
};

// The bounding box is in the parent's space, so the parent converts its middle to world space,
// where touches are aimed. A node without a parent has nothing to convert.
Vec2 worldCentre(const tk::Node* node) {
  const tk::Rect box = node->boundingBox();
  const Vec2 mid{box.midX(), box.midY()};
  return node->parent() ? node->parent()->convertToWorldSpace(mid) : mid;
}

struct Finger {
  std::deque<Vec2> path;  // points still to move through; the last one is where it lifts
  // Where the finger is now. Lifts and cancels are sent at this point, as they bring no new one.
  Vec2 last;
};

class Storm {
 public:
  // Multiplying by an odd constant modulo 2^64 maps different seeds to different generator states;
  // seed 0 starts from 12345. The globals are reset because they outlive a Storm, and a previous
  // run in the same process would otherwise change how this one starts.
  explicit Storm(const StormOptions& options)
      : options_(options), random_(options.seed * 0x9E3779B97F4A7C15ull + 12345) {
    MUSIC = 1;
    IMG_CHANGE = 0;
    LOAD_ADD = 0;
    // The tray draw comes from the storm's own numbers, so a seed replays exactly.
    setTrayRandomSource([this] { return static_cast<std::uint32_t>(random_()); });
    tk::testing::Harness::Options h;
    h.frame = options.frame;
    h.echoLog = options.echoLog;
    harness_ = std::make_unique<tk::testing::Harness>(h);
    app_ = tk::Application::install(std::make_unique<GameApplication>());
  }

  // The harness goes first, while the tray source still works. That source captured this storm's
  // address, so it has to be cleared before the object is gone.
  ~Storm() {
    harness_.reset();
    setTrayRandomSource({});
    MUSIC = 1;
    IMG_CHANGE = 0;
    LOAD_ADD = 0;
  }

  // One short frame and a check come before the first event, so a game that is broken from the
  // start is reported as event 0.
  StormResult run() {
    result_.seed = options_.seed;
    if (!harness_->launch()) return fail("launch failed");
    frame(1.0f / 60);
    if (!checkNow()) return result_;
    while (result_.eventsRun < options_.events) {
      // Counted before the event runs, so its notes and a failure carry its own number, starting
      // at 1.
      ++result_.eventsRun;
      oneEvent();
      if (!result_.ok()) break;
    }
    result_.gameSeconds = harness_->now();
    return result_;
  }

 private:
  // --- randomness ---
  double uniform() { return std::uniform_real_distribution<double>(0, 1)(random_); }
  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  bool chance(double p) { return uniform() < p; }
  Vec2 anywhere() {
    // Mostly on the screen, sometimes just off its edges.
    const tk::Size v = harness_->director().visibleSize();
    return {static_cast<float>(uniform() * v.width * 1.2 - v.width * 0.1),
            static_cast<float>(uniform() * v.height * 1.2 - v.height * 0.1)};
  }
  Vec2 near(Vec2 p, float spread) {
    return {p.x + static_cast<float>((uniform() * 2 - 1) * spread),
            p.y + static_cast<float>((uniform() * 2 - 1) * spread)};
  }
  float frameLength() {
    const double r = uniform();
    if (r < 0.70) return 1.0f / 60;
    if (r < 0.80) return 1.0f / 30;
    if (r < 0.86) return 0.0f;  // two inputs in the same instant
    if (r < 0.93) return 0.1f;
    if (r < 0.98) return 0.25f;
    return 0.5f + static_cast<float>(uniform() * 1.5);
  }

  // --- what is on the screen ---
  // The play scene as the storm sees it (read only: the storm makes its own moves).
  PlayDriver sight() const { return PlayDriver(*harness_, {}); }

  std::vector<Target> targets() const {
    std::vector<Target> out;
    const tk::Scene* scene = harness_->director().runningScene();
    auto add = [&](const tk::Node* node, int weight, int piece = 0) {
      if (node != nullptr) out.push_back({worldCentre(node), weight, piece});
    };
    if (auto* t = layerOf<HelloWorld>(scene)) {
      add(t->playButton, 10);
    } else if (auto* s = layerOf<LevelScreen>(scene)) {
      const tk::Size v = harness_->director().visibleSize();
      for (tk::Sprite* thumb : s->levelThumbnails) {
        const Vec2 c = worldCentre(thumb);
        if (c.x >= 0 && c.x <= v.width && c.y >= 0 && c.y <= v.height) add(thumb, 6);
      }
      add(s->nextButton, 4);
      add(s->prevButton, 3);
      add(s->homeButton, 1);
    } else if (const PlayDriver p = sight(); p.scene() != nullptr) {
      using Control = PlayDriver::Control;
      for (int n = 1; n <= 9; ++n)
        if (!p.placed(n)) add(p.smallPart(n), 8, n);
      add(p.control(Control::Pause), 2);
      add(p.control(Control::Sound), 2);
      add(p.control(Control::Home), 1);
      add(p.control(Control::Restart), 1);
      if (const PlayDriver::Popup popup = p.popup();
          popup.menu != nullptr && popup.menu->scaleX() != 0) {
        add(popup.button, 30);
        add(popup.second, 12);
      }
      for (int n = 1; n <= 9; ++n)
        if (p.placed(n)) add(p.bigPart(n), 1);
    }
    return out;
  }

  // Weighted draw. With weights 8, 2 and 1 the total is 11; r = 9 passes the first (9 - 8 = 1) and
  // lands in the second, since 1 < 2. The result points into ts, which must outlive it; an empty
  // list gives null.
  const Target* pick(const std::vector<Target>& ts) {
    int total = 0;
    for (const Target& t : ts) total += t.weight;
    if (total == 0) return nullptr;
    int r = below(total);
    for (const Target& t : ts) {
      if (r < t.weight) return &t;
      r -= t.weight;
    }
    return nullptr;
  }

  // --- events ---
  void note(const std::string& what) {
    std::ostringstream line;
    line << "#" << result_.eventsRun << " t=" << harness_->now() << " " << what;
    recent_.push_back(line.str());
    // Keeps the latest 24 lines, which fail() prints as the way into the failure.
    if (recent_.size() > 24) recent_.pop_front();
  }
  static std::string at(Vec2 p) {
    std::ostringstream s;
    s << "(" << p.x << "," << p.y << ")";
    return s.str();
  }

  // How the child plays the current scene, drawn afresh for every scene: mostly solving
  // the puzzle, sometimes leaving it alone until the time is up, sometimes pressing anything.
  enum class Mood { Solver, Idler, Chaos };
  static const char* moodName(Mood m) {
    return m == Mood::Solver ? "solver" : m == Mood::Idler ? "idler" : "chaos";
  }
  void drawMood() {
    // One draw: 55% solver, 20% idler, 25% chaos.
    const double r = uniform();
    mood_ = r < 0.55 ? Mood::Solver : r < 0.75 ? Mood::Idler : Mood::Chaos;
  }

  void oneEvent() {
    const bool solver = mood_ == Mood::Solver, idler = mood_ == Mood::Idler;
    const double keepOn = solver ? 0.85 : 0.5;
    if (!fingers_.empty() && chance(keepOn)) {
      continueFinger();
    } else {
      const double r = uniform();
      const double begin = idler ? 0.25 : fingers_.empty() ? 0.6 : 0.35;
      const double together = begin + (solver ? 0.02 : 0.07);
      const double back = together + (solver || idler ? 0.002 : 0.01);
      if (r < begin)
        beginFinger();
      else if (r < together)
        severalAtOnce();
      else if (r < back)
        backKey();
      else if (r < back + 0.005)
        otherKey();
      else if (r < back + 0.025)
        background();
      else if (r < back + 0.045)
        cancelFinger();
      else if (r < back + 0.05)
        abandonFinger();
      else {
        const double longWait = idler ? 0.5 : 0.08;
        const float dt =
            chance(longWait) ? 1.0f + static_cast<float>(uniform() * 4) : frameLength();
        note("wait " + std::to_string(dt) + " s");
        // A device steps frames while the child waits (one a second at least, for the clock);
        // one long frame would be a process that did not run, which counts no time.
        for (float left = dt; left > 0; left -= 0.5f) frame(std::min(left, 0.5f));
      }
    }
    if (result_.ok() && checkNow()) checkPieces();
  }

  // No finger is down (as far as the game can know) and no scene change is under way.
  bool quiet() const {
    const tk::Director& director = harness_->director();
    return fingers_.empty() && ghosts_.empty() && director.nextScene() == nullptr &&
           !director.isInTransition();
  }

  // The lowest free id of 0 to 2, or -1 when three fingers are down.
  int freeFingerId() const {
    for (int id = 0; id < 3; ++id)
      if (!fingers_.count(id)) return id;
    return -1;
  }

  // Starts a touch and plans its path: a tap, a piece carried towards its board point (not
  // always accurately), or a wander.
  void beginFinger(bool stepAfter = true) {
    const bool wasQuiet = quiet();
    probe_.reset();
    int id = freeFingerId();
    if (id < 0) id = below(3);  // a new touch on an id still in use replaces it
    ghosts_.erase(id);
    const std::vector<Target> ts = targets();
    const Target* target = chance(0.85) ? pick(ts) : nullptr;
    Finger f;
    Vec2 start = target ? near(target->at, 4) : anywhere();
    const PlayDriver play = sight();
    if (target && target->piece > 0 && play.scene() && chance(0.8)) {
      const int n = target->piece;
      const Vec2 board = play.boardPoint(n);
      const int steps = 1 + below(6);
      const Vec2 end =
          chance(mood_ == Mood::Solver ? 0.9 : 0.6) ? near(board, 10) : near(board, 80);
      for (int k = 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        f.path.push_back(
            near({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t}, 6));
      }
    } else if (chance(0.3)) {
      const int steps = 1 + below(8);
      for (int k = 0; k < steps; ++k) f.path.push_back(chance(0.5) ? anywhere() : near(start, 60));
    }
    f.last = start;
    fingers_[id] = f;
    note("finger " + std::to_string(id) + " down at " + at(start) +
         (target && target->piece ? " on piece " + std::to_string(target->piece) : "") + ", " +
         std::to_string(f.path.size()) + " moves planned");
    queueTouch(tk::TouchPhase::Began, id, start);
    // A tap on an offered control at a quiet moment must change what the child sees.
    const tk::Scene* scene = harness_->director().runningScene();
    const std::vector<Control> offered = offeredControls(scene);
    const Control* control =
        wasQuiet && stepAfter && f.path.empty() ? controlAt(offered, scene, start) : nullptr;
    if (control) probe_ = Probe{id, control->name, lookOfScreen(harness_->director()), {}};
    if (stepAfter) frame(frameLength());
    if (probe_) probe_->afterBegan = lookOfScreen(harness_->director());
  }

  void continueFinger() {
    auto it = std::next(fingers_.begin(), below(static_cast<int>(fingers_.size())));
    const int id = it->first;
    Finger& f = it->second;
    if (!f.path.empty()) {
      f.last = f.path.front();
      f.path.pop_front();
      note("finger " + std::to_string(id) + " moves to " + at(f.last));
      queueTouch(tk::TouchPhase::Moved, id, f.last);
    } else {
      note("finger " + std::to_string(id) + " up at " + at(f.last));
      queueTouch(tk::TouchPhase::Ended, id, f.last);
      fingers_.erase(it);
    }
    if (probe_ && probe_->finger != id) probe_.reset();
    frame(frameLength());
    if (probe_ && !fingers_.count(id)) {
      const Probe tap = *std::exchange(probe_, std::nullopt);
      ++result_.controlTaps;
      if (tap.afterBegan == tap.before && lookOfScreen(harness_->director()) == tap.before)
        fail("a tap on the visible control \"" + tap.control + "\" changed nothing on screen");
    }
  }

  void cancelFinger() {
    probe_.reset();
    if (fingers_.empty()) return beginFinger();
    auto it = std::next(fingers_.begin(), below(static_cast<int>(fingers_.size())));
    note("finger " + std::to_string(it->first) + " cancelled");
    queueTouch(tk::TouchPhase::Cancelled, it->first, it->second.last);
    fingers_.erase(it);
    frame(frameLength());
  }

  // The finger's end never comes (the phone handed over mid-drag).
  void abandonFinger() {
    probe_.reset();
    if (fingers_.empty()) return beginFinger();
    auto it = std::next(fingers_.begin(), below(static_cast<int>(fingers_.size())));
    note("finger " + std::to_string(it->first) + " forgotten, no end");
    ghosts_.insert(it->first);  // down for the game until its id is used again
    fingers_.erase(it);
  }

  // Two or three touches, or a touch and a key, all delivered in one frame.
  void severalAtOnce() {
    probe_.reset();
    const int n = 2 + below(2);
    note("several inputs in one frame:");
    for (int i = 0; i < n; ++i) {
      if (chance(0.15)) {
        if (!chance(0.3)) continue;
        note("  Back key");
        queueKey(tk::KEY_BACK, true);
        queueKey(tk::KEY_BACK, false);
      } else if (!fingers_.empty() && chance(0.4)) {
        auto it = fingers_.begin();
        const tk::TouchPhase phase =
            chance(0.8) ? tk::TouchPhase::Ended : tk::TouchPhase::Cancelled;
        note("  finger " + std::to_string(it->first) +
             (phase == tk::TouchPhase::Ended ? " up" : " cancelled"));
        queueTouch(phase, it->first, it->second.last);
        fingers_.erase(it);
      } else {
        beginFinger(false);
      }
    }
    frame(frameLength());
  }

  void backKey() {
    probe_.reset();
    note("Back key");
    queueKey(tk::KEY_BACK, true);
    queueKey(tk::KEY_BACK, false);
    frame(frameLength());
  }

  void otherKey() {
    probe_.reset();
    const int code = below(200);
    note("key " + std::to_string(code));
    queueKey(code, chance(0.5));
    frame(frameLength());
  }

  void background() {
    ++result_.backgroundPeriods;
    const int frames = below(4);
    note("background for " + std::to_string(frames) + " frames");
    harness_->queueWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Going away takes every touch with it.
    probe_.reset();
    fingers_.clear();
    ghosts_.clear();
    for (int i = 0; i < frames; ++i) {
      frame(chance(0.5) ? 1.0f / 60 : 2.0f);
      if (!result_.ok()) return;
    }
    harness_->queueWindowEvent(SDL_WINDOWEVENT_RESTORED);
    frame(frameLength());
  }

  // --- input, frames and checks ---
  // Input waits in the harness for the next frame, which hands it to the frame loop as SDL
  // events through the desktop's translator.
  void queueTouch(tk::TouchPhase phase, int id, Vec2 world) {
    harness_->queueTouch(phase, id, world);
  }
  void queueKey(int code, bool pressed) { harness_->queueKey(code, pressed); }

  void frame(float dt) {
    const tk::Scene* before = harness_->director().runningScene();
    const PlayDriver play = sight();
    int placedBefore = 0;
    const tk::Node* popupTitleBefore = nullptr;
    if (play.scene()) {
      placedBefore = play.placedCount();
      popupTitleBefore = play.popup().title;
    }
    const bool wasPaused = harness_->director().isPaused();

    harness_->step(dt);

    const tk::Scene* after = harness_->director().runningScene();
    if (after != before) {
      ++result_.sceneChanges;
      if (layerOf<LevelScene1>(after)) {
        ++result_.playScenes;
        result_.highestLevel =
            std::max<std::uint64_t>(result_.highestLevel, static_cast<std::uint64_t>(IMG_CHANGE));
      }
      fingers_.clear();  // the new scene never saw those touches begin
      ghosts_.clear();
      probe_.reset();  // a tap that changed the scene answered
      drawMood();
      note(std::string("now on the ") + screenName(screenOf(after)) + " screen" +
           (layerOf<LevelScene1>(after) ? ", level " + std::to_string(IMG_CHANGE) : "") + ", " +
           moodName(mood_));
    } else if (play.scene()) {
      const int placed = play.placedCount();
      result_.piecesPlaced += static_cast<std::uint64_t>(std::max(0, placed - placedBefore));
      if (const tk::Sprite* title = play.popup().title;
          title != popupTitleBefore && title != nullptr) {
        const std::string name = title->fileName();
        if (name.find("complete") != std::string::npos)
          ++result_.levelsCompleted;
        else
          ++result_.timeUps;
        note("popup " + name);
      }
      if (!wasPaused && harness_->director().isPaused()) {
        ++result_.pauses;
        note("paused");
      }
    }
  }

  // Each piece at rest in its tray, held by a finger that is down, or placed.
  void checkPieces() {
    const std::string failure =
        checkPiecesAtRest(harness_->director(), !fingers_.empty() || !ghosts_.empty());
    if (!failure.empty()) fail(failure);
  }

  bool checkNow() {
    const std::string failure = checkGame(harness_->director());
    if (const tk::Scene* s = harness_->director().runningScene())
      result_.maxNodes = std::max<std::uint64_t>(result_.maxNodes, countNodes(s));
    if (failure.empty()) return true;
    fail(failure);
    return false;
  }

  // Storing the report makes ok() false, which ends the loop in run().
  StormResult fail(const std::string& what) {
    std::ostringstream s;
    s << "storm seed " << options_.seed << ", event " << result_.eventsRun
      << " (t=" << harness_->now() << " s): " << what << "\nlast events:\n";
    for (const std::string& line : recent_) s << "  " << line << "\n";
    result_.failure = s.str();
    return result_;
  }

  StormOptions options_;
  std::mt19937_64 random_;
  std::unique_ptr<tk::testing::Harness> harness_;
  GameApplication* app_ = nullptr;  // installed: the application registry owns it
  std::map<int, Finger> fingers_;
  std::set<int> ghosts_;  // fingers forgotten without an end
  // A tap on an offered control at a quiet moment, waiting for its end: how the screen
  // looked before it and after its beginning.
  struct Probe {
    int finger;
    std::string control;
    Look before, afterBegan;
  };
  std::optional<Probe> probe_;
  // Holds until a frame sees the scene change and draws a new mood.
  Mood mood_ = Mood::Chaos;
  std::deque<std::string> recent_;
  StormResult result_;
};

}  // namespace

std::string StormResult::summary() const {
  std::ostringstream s;
  s << "seed " << seed << ": " << eventsRun << " events, " << gameSeconds << " s of game time, "
    << sceneChanges << " scene changes, " << playScenes << " play scenes (up to level "
    << highestLevel << "), " << piecesPlaced << " pieces placed, " << levelsCompleted
    << " levels completed, " << timeUps << " time-ups, " << pauses << " pauses, "
    << backgroundPeriods << " background periods, " << controlTaps
    << " taps on controls checked, at most " << maxNodes << " nodes in a scene";
  return s.str();
}

// The result is copied out before the local storm is destroyed, so the harness and tray source are
// gone when the caller gets it.
StormResult runStorm(const StormOptions& options) {
  Storm storm(options);
  return storm.run();
}

}  // namespace reliability
