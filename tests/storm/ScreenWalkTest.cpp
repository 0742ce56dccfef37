// A walk over every screen and popup the game can show, driven the way a child plays: from
// the title, taps on the controls that show, the puzzle solved, the clock left to run out.
// Every state met is told apart by what shows (screen, level, the controls drawn on top, a
// stopped game loop, a board that takes no input), and every move from it is tried once.
// Then, for every state: a few taps on controls that show lead back to play or to the title;
// every control it offers changes what the child sees when tapped; the game's invariants hold
// there, every piece at rest in its tray or placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameChecks.h"
#include "PlayDriver.h"
#include "Sight.h"
#include "app/GameApplication.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

namespace {

using reliability::Control;
using reliability::layerOf;
using tk::Vec2;

// A tap on a control by its name, the puzzle solved, or the minute left to run out.
struct Move {
  enum class Kind { Tap, Solve, TimeUp } kind;
  std::string control;
  std::string text() const {
    return kind == Kind::Tap     ? "tap " + control
           : kind == Kind::Solve ? "solve"
                                 : "wait for time-up";
  }
  auto operator<=>(const Move&) const = default;
};

struct State {
  std::vector<Move> moves;
  std::map<Move, std::string> leadsTo;  // the moves tried so far, and where each led
  std::vector<std::string> path;        // how the walk first got here
  bool goal = false;                    // play going on, or the title
};

class Walk {
 public:
  Walk() {
    MUSIC = 1;
    IMG_CHANGE = 0;
    LOAD_ADD = 0;
    tk::testing::Harness::Options options;
    options.frame = {270, 480};
    harness_ = std::make_unique<tk::testing::Harness>(options);
    tk::Application::install(std::make_unique<GameApplication>());
  }
  ~Walk() {
    harness_.reset();
    MUSIC = 1;
    IMG_CHANGE = 0;
    LOAD_ADD = 0;
  }

  // Explores until every move of every state met has been tried.
  void explore() {
    ASSERT_TRUE(harness_->launch());
    settle(2.5f);
    std::string here = meet({});
    for (int taken = 0; taken < kMaxMoves; ++taken) {
      const State& s = states_[here];
      const auto untried = std::find_if(s.moves.begin(), s.moves.end(),
                                        [&](const Move& m) { return !s.leadsTo.count(m); });
      // A move not tried yet from here, or the first of the way to a state that has one.
      const std::optional<Move> move =
          untried != s.moves.end() ? std::optional(*untried) : firstMoveTowardsUntried(here);
      if (!move) return;
      std::vector<std::string> path = s.path;
      path.push_back(move->text());
      take(*move, here, path);
      const std::string there = meet(path);
      states_[here].leadsTo[*move] = there;
      here = there;
    }
    ADD_FAILURE() << "the walk took " << kMaxMoves << " moves without trying every one";
  }

  // States from which no few taps lead back to play or to the title.
  std::vector<std::string> deadEnds() const {
    std::vector<std::string> out;
    for (const auto& [key, state] : states_) {
      std::set<std::string> seen{key};
      std::vector<std::string> frontier{key};
      bool found = state.goal;
      for (int taps = 0; taps < kTapsBack && !found; ++taps) {
        std::vector<std::string> next;
        for (const std::string& k : frontier)
          for (const auto& [move, to] : states_.at(k).leadsTo)
            if (move.kind == Move::Kind::Tap && seen.insert(to).second) {
              found = found || states_.at(to).goal;
              next.push_back(to);
            }
        frontier = next;
      }
      if (!found) out.push_back(describe(key));
    }
    return out;
  }

  const std::vector<std::string>& failures() const { return failures_; }
  const std::map<std::string, State>& states() const { return states_; }

 private:
  static constexpr int kMaxMoves = 8000;
  static constexpr int kTapsBack = 4;

  const tk::Scene* scene() const { return harness_->runningScene(); }
  const LevelScene1* play() const { return layerOf<LevelScene1>(scene()); }

  std::string describe(const std::string& key) const {
    return "[" + key + "], reached by:" + joined(states_.at(key).path);
  }

  // What shows: the screen, the level, a stopped game loop, the controls drawn on top; and
  // whether the board takes input, which a child finds out with a tap.
  std::string keyOfScreen() const {
    std::string key = reliability::screenName(reliability::screenOf(scene()));
    if (play()) key += " " + std::to_string(IMG_CHANGE);
    if (play() && play()->eventListenersPaused()) key += " board asleep";
    if (harness_->director().isPaused()) key += " paused";
    std::vector<std::string> names;
    for (const Control& c : reliability::visibleControls(scene())) names.push_back(c.name);
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) key += " | " + n;
    return key;
  }

  bool popupShows() const {
    for (const Control& c : reliability::visibleControls(scene()))
      if (c.onPopup) return true;
    return false;
  }

  // Registers the state shown now (reached by `path`) and checks the game's invariants there.
  std::string meet(const std::vector<std::string>& path) {
    const std::string key = keyOfScreen();
    for (const std::string& failure : {reliability::checkGame(harness_->director()),
                                       reliability::checkPiecesAtRest(harness_->director(), false)})
      if (!failure.empty() && reported_.insert(failure).second)
        failures_.push_back(failure + " after:" + joined(path));
    if (states_.count(key)) return key;
    State& s = states_[key];
    s.path = path;
    const reliability::Screen screen = reliability::screenOf(scene());
    const bool running = !harness_->director().isPaused() && !popupShows();
    s.goal =
        screen == reliability::Screen::Title || (screen == reliability::Screen::Play && running);
    for (const Control& c : reliability::visibleControls(scene()))
      s.moves.push_back({Move::Kind::Tap, c.name});
    if (play() && running) {
      if (PlayDriver(*harness_, {}).placedCount() < 9) s.moves.push_back({Move::Kind::Solve, ""});
      s.moves.push_back({Move::Kind::TimeUp, ""});
    }
    return key;
  }

  static std::string joined(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& step : path) text += " " + step + ";";
    return text;
  }

  // The first move of a shortest known way to a state with a move not tried yet.
  std::optional<Move> firstMoveTowardsUntried(const std::string& from) const {
    std::map<std::string, Move> firstMove;
    std::deque<std::string> queue{from};
    std::set<std::string> seen{from};
    while (!queue.empty()) {
      const std::string k = queue.front();
      queue.pop_front();
      const State& s = states_.at(k);
      if (k != from && s.leadsTo.size() < s.moves.size()) return firstMove.at(k);
      for (const auto& [move, to] : s.leadsTo) {
        if (!seen.insert(to).second) continue;
        firstMove.emplace(to, k == from ? move : firstMove.at(k));
        queue.push_back(to);
      }
    }
    return std::nullopt;
  }

  void take(const Move& move, const std::string& from, const std::vector<std::string>& path) {
    switch (move.kind) {
      case Move::Kind::Tap:
        tap(move.control, from, path);
        break;
      case Move::Kind::Solve:
        solve();
        break;
      case Move::Kind::TimeUp:
        for (float t = 0; t < 62 && !popupShows(); t += 0.5f) harness_->step(0.5f);
        break;
    }
    settle(0.6f);
  }

  // Taps the control at its centre. One the state offers must change what shows, at the
  // touch's beginning or its end.
  void tap(const std::string& name, const std::string& from, const std::vector<std::string>& path) {
    const std::vector<Control> shown = reliability::visibleControls(scene());
    const auto control =
        std::find_if(shown.begin(), shown.end(), [&](const Control& c) { return c.name == name; });
    if (control == shown.end()) return;
    const std::vector<Control> offered = reliability::offeredControls(scene());
    const bool isOffered = std::any_of(offered.begin(), offered.end(),
                                       [&](const Control& c) { return c.name == name; });
    const Vec2 at = control->at;
    const reliability::Look before = reliability::lookOfScreen(harness_->director());
    harness_->queueTouch(tk::TouchPhase::Began, 0, at);
    harness_->step();
    const reliability::Look began = reliability::lookOfScreen(harness_->director());
    harness_->queueTouch(tk::TouchPhase::Ended, 0, at);
    harness_->step();
    harness_->step();
    if (isOffered && began == before && reliability::lookOfScreen(harness_->director()) == before) {
      const std::string failure =
          "a tap on \"" + name + "\" changes nothing on screen at [" + from + "]";
      if (reported_.insert(failure).second)
        failures_.push_back(failure + ", reached by:" + joined(path));
    }
  }

  // Each piece taken up where it shows on top and carried onto its board point.
  void solve() {
    for (int n = 1; n <= 9; ++n) {
      const PlayDriver p(*harness_, {});  // read only: each move runs one plain frame
      if (p.scene() == nullptr || p.placed(n)) continue;
      const std::optional<Vec2> from = grip(p.smallPart(n));
      if (!from) continue;
      const Vec2 to = p.boardPoint(n);
      harness_->queueTouch(tk::TouchPhase::Began, 0, *from);
      harness_->step();
      for (int k = 1; k <= 4; ++k) {
        const float t = static_cast<float>(k) / 4;
        harness_->queueTouch(tk::TouchPhase::Moved, 0,
                             {from->x + (to.x - from->x) * t, from->y + (to.y - from->y) * t});
        harness_->step();
      }
      harness_->queueTouch(tk::TouchPhase::Ended, 0, to);
      harness_->step();
    }
    settle(1.2f);
  }

  // A point of the piece where it is the node drawn on top.
  std::optional<Vec2> grip(const tk::Sprite* piece) const {
    const tk::Rect box = piece->boundingBox();
    for (float u : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f})
      for (float v : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
        const Vec2 at{box.minX() + box.size.width * u, box.minY() + box.size.height * v};
        if (reliability::topmostAt(scene(), at) == piece) return at;
      }
    return std::nullopt;
  }

  // Frames until no scene change is under way, and at least `seconds`.
  void settle(float seconds) {
    const tk::Director& director = harness_->director();
    for (float t = 0; t < seconds || director.nextScene() || director.isInTransition(); t += 0.1f)
      harness_->step(0.1f);
  }

  std::unique_ptr<tk::testing::Harness> harness_;
  std::map<std::string, State> states_;
  std::vector<std::string> failures_;
  std::set<std::string> reported_;  // each failure once, with the first way to it
};

TEST(ScreenWalk, EveryStateLeadsBackToPlayOrTheTitleAndEveryOfferedControlAnswers) {
  Walk walk;
  walk.explore();
  for (const std::string& failure : walk.failures()) ADD_FAILURE() << failure;
  for (const std::string& dead : walk.deadEnds())
    ADD_FAILURE() << "no few taps lead back to play or to the title from " << dead;

  // The walk met every level with each of its popups.
  std::set<int> levels, paused, completed, timedOut;
  for (const auto& [key, state] : walk.states()) {
    if (key.rfind("play ", 0) != 0) continue;
    const int level = std::stoi(key.substr(5));
    levels.insert(level);
    if (key.find("resume@") != std::string::npos) paused.insert(level);
    if (key.find("next@") != std::string::npos) completed.insert(level);
    if (key.find("replay@") != std::string::npos && key.find("next@") == std::string::npos)
      timedOut.insert(level);
  }
  for (const std::set<int>* met : {&levels, &paused, &completed, &timedOut})
    EXPECT_EQ(met->size(), static_cast<std::size_t>(LEVEL_COUNT));
}

}  // namespace
