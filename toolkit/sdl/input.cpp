/*
 * Turns SDL events into the toolkit's input events and hands such events to the director and the
 * application. Positions go from window coordinates through the fitted picture to view points. The
 * translator remembers the held mouse button, the fingers that are down and whether the game is in
 * the background, and uses this to drop events that have no matching start or change nothing. The
 * window size must be up to date before an event is translated, as both the picture and finger
 * positions are computed from it.
 */
#include "toolkit/sdl/input.h"

#include <SDL.h>

#include <set>

#include "toolkit/core/application.h"
#include "toolkit/core/director.h"
#include "toolkit/core/view.h"
#include "toolkit/sdl/window_fit.h"

namespace tk::sdl {
namespace {

// Several physical keys stand for one: each of these is reported as KEY_BACK.
bool isBackKey(SDL_Scancode code) {
  return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE ||
         code == SDL_SCANCODE_AC_BACK;
}

InputEvent touch(TouchPhase phase, int id, Vec2 point) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.phase = phase;
  e.touchId = id;
  e.viewPoint = point;
  return e;
}

InputEvent simple(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

// Computed afresh on each call, so a new window size takes effect with the next event.
SDL_Rect InputTranslator::picture() const {
  return fitFrame(view_->frameSize(), {int(window_.width), int(window_.height)});
}

Vec2 InputTranslator::fromWindow(Vec2 point) const {
  return view_->pixelsToViewPoints(areaToFrame(point, view_->frameSize(), picture()));
}

// SDL gives finger positions as fractions of the window: x 0.5 in a window 800 wide is 400.
Vec2 InputTranslator::fingerInWindow(float x, float y) const {
  return {x * window_.width, y * window_.height};
}

// Returns the id a finger already has, or -1 for an unknown one unless `allocate` is set. With ids
// 1 and 3 held, a new finger gets 2, so ids stay small and are used again after a release.
int InputTranslator::fingerTouchId(std::int64_t finger, bool allocate) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second.id;
  if (!allocate) return -1;
  // The lowest id no finger holds; 0 stays the mouse's.
  std::set<int> held;
  for (const auto& [f, down] : fingers_) held.insert(down.id);
  int id = 1;
  while (held.count(id)) ++id;
  // The position is a placeholder; finger() fills it in once it has computed the point.
  fingers_[finger] = {id, {}};
  return id;
}

std::optional<InputEvent> InputTranslator::translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return mouseButton(event);
    case SDL_MOUSEMOTION:
      return mouseMotion(event);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return finger(event);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return key(event);
    case SDL_WINDOWEVENT:
      return windowEvent(event);
    case SDL_APP_WILLENTERBACKGROUND:
      return lifecycle(true);
    case SDL_APP_DIDENTERFOREGROUND:
      return lifecycle(false);
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return simple(InputEvent::Kind::Quit);
    default:
      return std::nullopt;
  }
}

std::optional<InputEvent> InputTranslator::mouseButton(const SDL_Event& event) {
  const auto& b = event.button;
  // SDL also makes mouse events from touches. Those touches arrive as finger events as well, so
  // taking both would report them twice.
  if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return std::nullopt;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // Drops a release whose press was not reported, such as one that began on a bar or was cancelled
  // by cancelAll, and a second press while the button is down.
  if (down == mouseDown_) return std::nullopt;
  const Vec2 point{float(b.x), float(b.y)};
  if (down && !onPicture(point, picture())) return std::nullopt;  // a press on a bar
  mouseDown_ = down;
  // Kept so that cancelAll can end the touch where it was last seen. A release over a bar still
  // gets here, so a drag that leaves the picture ends properly.
  mouseAt_ = fromWindow(point);
  return touch(down ? TouchPhase::Began : TouchPhase::Ended, 0, mouseAt_);
}

std::optional<InputEvent> InputTranslator::mouseMotion(const SDL_Event& event) {
  const auto& m = event.motion;
  if (m.which == SDL_TOUCH_MOUSEID || !mouseDown_) return std::nullopt;
  mouseAt_ = fromWindow({float(m.x), float(m.y)});
  return touch(TouchPhase::Moved, 0, mouseAt_);
}

std::optional<InputEvent> InputTranslator::finger(const SDL_Event& event) {
  const auto& f = event.tfinger;
  if (f.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // made from the mouse, seen above
  const bool down = event.type == SDL_FINGERDOWN;
  const Vec2 inWindow = fingerInWindow(f.x, f.y);
  if (down && !onPicture(inWindow, picture())) return std::nullopt;  // a finger down on a bar
  // Only a finger going down may take a new id; moves and lifts have to find theirs.
  const int id = fingerTouchId(f.fingerId, down);
  if (id < 0) return std::nullopt;  // a finger that went down before we saw it, or on a bar
  const Vec2 point = fromWindow(inWindow);
  if (event.type == SDL_FINGERUP) {
    // Frees the id for the next finger; the event below uses the copy taken above.
    fingers_.erase(f.fingerId);
    return touch(TouchPhase::Ended, id, point);
  }
  fingers_[f.fingerId].at = point;
  return touch(down ? TouchPhase::Began : TouchPhase::Moved, id, point);
}

std::optional<InputEvent> InputTranslator::key(const SDL_Event& event) {
  const auto& k = event.key;
  // Auto-repeat is dropped, so holding the key gives one press and one release.
  if (!isBackKey(k.keysym.scancode) || k.repeat) return std::nullopt;
  InputEvent e = simple(InputEvent::Kind::Key);
  e.key = KEY_BACK;
  e.pressed = event.type == SDL_KEYDOWN;
  return e;
}

std::optional<InputEvent> InputTranslator::windowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      return lifecycle(true);
    case SDL_WINDOWEVENT_RESTORED:
      return lifecycle(false);  // also sent after un-maximising: then nothing changes
    case SDL_WINDOWEVENT_CLOSE:
      return simple(InputEvent::Kind::Quit);
    default:
      return std::nullopt;
  }
}

// Minimising and the app events both lead here, and the flag lets through changes only: a minimise
// followed by SDL_APP_WILLENTERBACKGROUND gives a single Background.
std::optional<InputEvent> InputTranslator::lifecycle(bool toBackground) {
  if (background_ == toBackground) return std::nullopt;
  background_ = toBackground;
  return simple(toBackground ? InputEvent::Kind::Background : InputEvent::Kind::Foreground);
}

// `normalised` is in fractions of the window, like SDL's own finger positions. A finger that is
// not down gives nothing.
std::optional<InputEvent> InputTranslator::cancelFinger(std::int64_t finger, Vec2 normalised) {
  const auto it = fingers_.find(finger);
  if (it == fingers_.end()) return std::nullopt;
  const int id = it->second.id;
  fingers_.erase(it);
  return touch(TouchPhase::Cancelled, id, fromWindow(fingerInWindow(normalised.x, normalised.y)));
}

// Forgets the touches as well as cancelling them, so a late release finds no held button or finger
// and translate drops it. Each cancel carries the last known point.
std::vector<InputEvent> InputTranslator::cancelAll() {
  std::vector<InputEvent> cancels;
  if (mouseDown_) cancels.push_back(touch(TouchPhase::Cancelled, 0, mouseAt_));
  mouseDown_ = false;
  for (const auto& [finger, down] : fingers_)
    cancels.push_back(touch(TouchPhase::Cancelled, down.id, down.at));
  fingers_.clear();
  return cancels;
}

// Returns false only for Quit, which it leaves to the caller to act on. `application` may be null;
// the audio device is still suspended and resumed.
bool deliver(const InputEvent& event, Director& director, Application* application) {
  switch (event.kind) {
    case InputEvent::Kind::Touch:
      director.eventDispatcher().dispatchTouch(event.phase, event.touchId, event.viewPoint);
      return true;
    case InputEvent::Kind::Key:
      director.eventDispatcher().dispatchKey(event.key, event.pressed);
      return true;
    case InputEvent::Kind::Background:
      // The application pauses its sound first; then the device beneath it.
      if (application) application->applicationDidEnterBackground(director);
      director.audio().suspend();
      return true;
    case InputEvent::Kind::Foreground:
      // The reverse of the order above: the device runs again before the application is told.
      director.audio().resume();
      if (application) application->applicationWillEnterForeground(director);
      return true;
    case InputEvent::Kind::Quit:
      return false;
  }
  return true;
}

}  // namespace tk::sdl
