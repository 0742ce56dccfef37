// SDL events through the translator: what the toolkit receives for each, and what it ignores;
// window points through the window's fit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "toolkit/core/director.h"
#include "toolkit/core/log.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/view.h"
#include "toolkit/sdl/input.h"
#include "toolkit/testing/harness.h"

using tk::TouchPhase;
using tk::sdl::InputEvent;
using tk::sdl::InputTranslator;
using Kind = InputEvent::Kind;

namespace {

// Feeds hand-made SDL events to an InputTranslator and compares the toolkit events that come out.
// The helpers up to the case table build either an SDL event or an expected result, with unset
// fields left at their defaults. A translator remembers which touches are down and whether the
// application is in the background, so the order of events matters and each case starts with a
// fresh one. Positions go from window pixels to view points with the origin at the top left. The
// last test carries translated events on through deliver to the application and the listeners.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The event's own button state stays 0, so a move becomes a touch only because the translator
// remembers the press that came before it.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels. The default device
// only has to differ from SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the scancode is filled in, not the key symbol, so the translator has to recognise keys by
// scancode.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// The key fields keep their defaults. The table test compares them for touches as well, so a
// translated touch must leave them alone.
InputEvent touch(TouchPhase phase, int id, float x, float y) {
  InputEvent e;
  e.kind = Kind::Touch;
  e.phase = phase;
  e.touchId = id;
  e.viewPoint = {x, y};
  return e;
}

InputEvent back(bool pressed) {
  InputEvent e;
  e.kind = Kind::Key;
  e.key = tk::KEY_BACK;
  e.pressed = pressed;
  return e;
}

InputEvent simple(Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

// The two lists run in step: expected[i] is the result of events[i], and an empty optional means
// that the event is ignored. Add an entry to both when a case grows, or the size check fails.
struct Case {
  std::string name;
  std::vector<SDL_Event> events;
  std::vector<std::optional<InputEvent>> expected;  // one per event
};

// A phone frame (1080x1920, 1.875 pixels per point) shown in a window of half its size, so
// every coordinate passes through both the window factor and the view's scale.
class InputTable : public ::testing::Test {
 protected:
  InputTable() : view("probe", {1080, 1920}) {
    // FixedHeight keeps the 1024 and works out the width anew: 1920 / 1024 = 1.875 pixels per
    // point, and 1080 / 1.875 = 576 points, not 768.
    view.setDesignResolutionSize(768, 1024, tk::ResolutionPolicy::FixedHeight);
  }
  tk::View view;
};

TEST_F(InputTable, TranslatesEachEventOrIgnoresIt) {
  const std::optional<InputEvent> none;
  // The window is half the frame's size, so the press at (270, 480) is frame pixel (540, 960), and
  // divided by 1.875 that is (288, 512). A finger at (0.5, 0.25) is at 0.5 * 576 = 288 and 0.25 *
  // 1024 = 256. The mouse is touch 0 and fingers count from 1: when finger 5 lifts, its number 1
  // goes to finger 12, while finger 9 keeps number 2.
  const std::vector<Case> cases = {
      {"mouse press, drag and release are touch 0 in view points",
       {mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), mouseMotion(540, 960),
        mouseButton(SDL_MOUSEBUTTONUP, 0, 0)},
       {touch(TouchPhase::Began, 0, 288, 512), touch(TouchPhase::Moved, 0, 576, 1024),
        touch(TouchPhase::Ended, 0, 0, 0)}},
      {"mouse moves without a button are no touch",
       {mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONUP, 10, 10)},
       {none, none}},
      {"other buttons are no touch",
       {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT)},
       {none}},
      {"mouse events SDL makes from touches are ignored",
       {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID),
        mouseMotion(20, 20, SDL_TOUCH_MOUSEID),
        mouseButton(SDL_MOUSEBUTTONUP, 20, 20, SDL_TOUCH_MOUSEID)},
       {none, none, none}},
      {"a finger is its own touch, normalised over the frame",
       {finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERMOTION, 77, 1.0f, 1.0f),
        finger(SDL_FINGERUP, 77, 1.0f, 1.0f)},
       {touch(TouchPhase::Began, 1, 288, 256), touch(TouchPhase::Moved, 1, 576, 1024),
        touch(TouchPhase::Ended, 1, 576, 1024)}},
      {"two fingers at once have two ids; a freed id is used again",
       {finger(SDL_FINGERDOWN, 5, 0, 0), finger(SDL_FINGERDOWN, 9, 0, 0),
        finger(SDL_FINGERUP, 5, 0, 0), finger(SDL_FINGERDOWN, 12, 0, 0),
        finger(SDL_FINGERMOTION, 9, 0, 0)},
       {touch(TouchPhase::Began, 1, 0, 0), touch(TouchPhase::Began, 2, 0, 0),
        touch(TouchPhase::Ended, 1, 0, 0), touch(TouchPhase::Began, 1, 0, 0),
        touch(TouchPhase::Moved, 2, 0, 0)}},
      {"a finger never seen going down is ignored",
       {finger(SDL_FINGERMOTION, 3, 0, 0), finger(SDL_FINGERUP, 3, 0, 0)},
       {none, none}},
      {"touches SDL makes from the mouse are ignored",
       {finger(SDL_FINGERDOWN, 1, 0, 0, SDL_MOUSE_TOUCHID)},
       {none}},
      {"Escape, Backspace and Android Back are key 6, without repeats",
       {key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 1),
        key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE),
        key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE), key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK),
        key(SDL_KEYUP, SDL_SCANCODE_AC_BACK)},
       {back(true), none, back(false), back(true), back(false), back(true), back(false)}},
      {"other keys are ignored",
       {key(SDL_KEYDOWN, SDL_SCANCODE_A), key(SDL_KEYUP, SDL_SCANCODE_6)},
       {none, none}},
      {"minimise and restore are background and foreground, once each",
       {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_MINIMIZED),
        window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_RESTORED)},
       {simple(Kind::Background), none, simple(Kind::Foreground), none}},
      {"the mobile lifecycle events are background and foreground",
       {plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
       {simple(Kind::Background), simple(Kind::Foreground)}},
      {"closing the window or quitting ends the run",
       {window(SDL_WINDOWEVENT_CLOSE), plain(SDL_QUIT)},
       {simple(Kind::Quit), simple(Kind::Quit)}},
      {"other window events are ignored", {window(SDL_WINDOWEVENT_FOCUS_LOST)}, {none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new translator for each case, or a finger left down or a background left open by one case
    // would change the results of the next.
    InputTranslator translator(view, {540, 960});
    ASSERT_EQ(c.events.size(), c.expected.size());
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      SCOPED_TRACE("event " + std::to_string(i));
      const auto got = translator.translate(c.events[i]);
      // Stops the test on a mismatch, since the lines below read both optionals. When both are
      // empty there is nothing more to compare.
      ASSERT_EQ(got.has_value(), c.expected[i].has_value());
      if (!got) continue;
      // The enums are compared as int so that a failure prints plain numbers.
      EXPECT_EQ(int(got->kind), int(c.expected[i]->kind));
      EXPECT_EQ(int(got->phase), int(c.expected[i]->phase));
      EXPECT_EQ(got->touchId, c.expected[i]->touchId);
      EXPECT_NEAR(got->viewPoint.x, c.expected[i]->viewPoint.x, 0.01);
      EXPECT_NEAR(got->viewPoint.y, c.expected[i]->viewPoint.y, 0.01);
      EXPECT_EQ(got->key, c.expected[i]->key);
      EXPECT_EQ(got->pressed, c.expected[i]->pressed);
    }
  }
}

// Going to the background takes the touches away: one cancel for the mouse and for each
// finger that is down, where each was last; their later moves and ends are no touches, and
// new ones are touches again.
TEST_F(InputTable, BackgroundCancelsEveryTouchThatIsDown) {
  InputTranslator translator(view, {540, 960});
  // Leaves the mouse down at the window's bottom right corner and finger 5 down at (0.5, 0.25).
  // Finger 9 is up again and must get no cancel.
  for (const SDL_Event& e :
       {mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480), mouseMotion(540, 960),
        finger(SDL_FINGERDOWN, 5, 0, 0), finger(SDL_FINGERMOTION, 5, 0.5f, 0.25f),
        finger(SDL_FINGERDOWN, 9, 0, 0), finger(SDL_FINGERUP, 9, 0, 0)})
    ASSERT_TRUE(translator.translate(e).has_value());
  // Translating the event gives just the background notice; the cancels have to be fetched with
  // cancelAll.
  ASSERT_EQ(translator.translate(window(SDL_WINDOWEVENT_MINIMIZED)), simple(Kind::Background));
  // The mouse comes first, then the finger, each at its last move and not where it was pressed:
  // (540, 960) gives (576, 1024), and (0.5, 0.25) gives (288, 256).
  EXPECT_EQ(translator.cancelAll(), (std::vector{touch(TouchPhase::Cancelled, 0, 576, 1024),
                                                 touch(TouchPhase::Cancelled, 1, 288, 256)}));
  // The first call has forgotten the touches, so none is cancelled twice.
  EXPECT_TRUE(translator.cancelAll().empty());
  for (const SDL_Event& e : {mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONUP, 10, 10),
                             finger(SDL_FINGERMOTION, 5, 0, 0), finger(SDL_FINGERUP, 5, 0, 0)})
    EXPECT_FALSE(translator.translate(e).has_value());
  // No foreground event has come in between: a new press counts even so.
  EXPECT_EQ(translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0)),
            touch(TouchPhase::Began, 0, 0, 0));
  // Finger 5 gets number 1 again, which shows that the cancel also freed the numbers.
  EXPECT_EQ(translator.translate(finger(SDL_FINGERDOWN, 5, 0, 0)),
            touch(TouchPhase::Began, 1, 0, 0));
}

// A phone frame (576x1024 design points) in a 1000x400 window: the picture is 225x400 at
// 387,0, 400 / 1024 pixels per point, bars 0..386 and 612..999.
TEST(InputFit, TapsMapThroughTheWindowsFitAndThoseOnTheBarsAreNoTouches) {
  tk::View view("probe", {1080, 1920});
  view.setDesignResolutionSize(768, 1024, tk::ResolutionPolicy::FixedHeight);
  // The height is the tighter side: 400 / 1024 = 0.390625 pixels per point, so the picture is 576
  // * 0.390625 = 225 pixels wide. The bars share the other 775, and half of that, 387.5, is cut to
  // 387 for the left edge.
  const float perPoint = 400.0f / 1024;
  // View points are measured from the picture's edge, not the window's: x = 611 is 224 pixels in,
  // and 224 / 0.390625 = 573.44 points. A place on a bar has no view point, so it is left empty.
  struct Case {
    int x, y;
    bool touch;
    tk::Vec2 viewPoint;  // origin top left
  } cases[] = {
      {386, 200, false, {}},                               // the left bar's last column
      {387, 200, true, {0, 200 / perPoint}},               // the picture's first
      {611, 0, true, {224 / perPoint, 0}},                 // the picture's last column, top row
      {612, 0, false, {}},                                 // the right bar's first
      {499, 399, true, {112 / perPoint, 399 / perPoint}},  // the bottom row
      {499, 400, false, {}},                               // below the window
      {-1, 200, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    tk::sdl::InputTranslator translator(view, {1000, 400});
    // Press and release fall on the same spot, so a refused press must leave nothing behind that
    // the release could end.
    const auto began = translator.translate(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    const auto ended = translator.translate(mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y));
    ASSERT_EQ(began.has_value(), c.touch);
    ASSERT_EQ(ended.has_value(), c.touch);  // a press on a bar has no end either
    if (!c.touch) continue;
    EXPECT_NEAR(began->viewPoint.x, c.viewPoint.x, 0.01);
    EXPECT_NEAR(began->viewPoint.y, c.viewPoint.y, 0.01);
  }

  // A finger is placed in the window the same way; one on a bar has no moves or end.
  tk::sdl::InputTranslator translator(view, {1000, 400});
  // 0.1 * 1000 is pixel 100, on the left bar.
  EXPECT_FALSE(translator.translate(finger(SDL_FINGERDOWN, 7, 0.1f, 0.5f)));
  // This one is at pixel (500, 200), inside the picture, yet it is ignored because the finger's
  // press was.
  EXPECT_FALSE(translator.translate(finger(SDL_FINGERUP, 7, 0.5f, 0.5f)));
  const auto middle = translator.translate(finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f));
  ASSERT_TRUE(middle);
  // The finger is at pixel 500, 113 pixels into the picture, which is 289.28 points and not
  // exactly half of 576 because the left edge was cut to a whole pixel. Vertically, 200 / 0.390625
  // = 512.
  EXPECT_NEAR(middle->viewPoint.x, (500 - 387) / perPoint, 0.01);
  EXPECT_NEAR(middle->viewPoint.y, 512, 0.01);
}

// Translated events reach the application's lifecycle calls and the dispatcher's listeners.
TEST(InputDelivery, ReachesTheApplicationAndTheListeners) {
  tk::testing::Harness harness(tk::testing::Harness::Options{.mixer = false});
  sdltest::ProbeApp* app = sdltest::registerProbeApp();
  ASSERT_TRUE(harness.launch());
  tk::Director& director = harness.director();

  std::vector<std::string> seen;
  auto listener = tk::TouchListener::create();
  listener->onTouchBegan = [&](tk::Touch* t, tk::Event*) {
    seen.push_back(tk::format("began %d %.0f,%.0f", t->id(), t->location().x, t->location().y));
    return true;
  };
  listener->onTouchEnded = [&](tk::Touch* t, tk::Event*) {
    seen.push_back(tk::format("ended %d", t->id()));
  };
  auto keys = tk::KeyboardListener::create();
  keys->onKeyReleased = [&](tk::KeyCode code, tk::Event*) {
    seen.push_back(tk::format("key %d", code));
  };
  // Needs the launched application, since the listeners are tied to its running scene.
  director.eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(listener),
                                                                    harness.runningScene());
  director.eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(keys),
                                                                    harness.runningScene());

  // Uses the view that the harness launched with, so the points fit what the director's listeners
  // expect.
  InputTranslator translator(*director.view(), {540, 960});
  const SDL_Event events[] = {mouseButton(SDL_MOUSEBUTTONDOWN, 270, 480),
                              mouseButton(SDL_MOUSEBUTTONUP, 270, 480),
                              key(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
                              window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)};
  for (const SDL_Event& e : events) {
    auto translated = translator.translate(e);
    ASSERT_TRUE(translated);
    // The result tells whether to go on running: true for touches, keys and lifecycle events,
    // false for the quit below.
    EXPECT_TRUE(tk::sdl::deliver(*translated, director, app));
  }
  EXPECT_FALSE(tk::sdl::deliver(simple(Kind::Quit), director, app));

  // (270, 480) in a half-size window is the middle of a 576x1024 view; world y is up.
  EXPECT_EQ(seen, (std::vector<std::string>{"began 0 288,512", "ended 0", "key 6"}));
  EXPECT_EQ(app->calls,
            (std::vector<std::string>{"initSurfaceAttributes", "applicationDidFinishLaunching",
                                      "background", "foreground"}));
  // The background and foreground pair has to leave the director running, not paused.
  EXPECT_TRUE(director.isAnimating());
}

}  // namespace
