// The one place where SDL events become toolkit input: touches in view points, the Back key,
// background / foreground, and quit.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "toolkit/core/events.h"
#include "toolkit/core/geometry.h"

union SDL_Event;
struct SDL_Rect;

namespace tk {
class Application;
class Director;
class View;
}  // namespace tk

namespace tk::sdl {

struct InputEvent {
  enum class Kind { Touch, Key, Background, Foreground, Quit };
  Kind kind = Kind::Quit;
  TouchPhase phase = TouchPhase::Began;  // Touch
  int touchId = 0;                       // Touch: 0 the mouse, 1 and up the fingers
  Vec2 viewPoint;                        // Touch: design points, origin top left
  KeyCode key = 0;                       // Key
  bool pressed = false;                  // Key
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class InputTranslator {
 public:
  // `windowSize` is the window in SDL's window coordinates (what mouse events use). The
  // view's frame is shown in it through fitFrame: scaled to fit, centred, with bars beside
  // it; a touch that begins on a bar is no touch (nor are its moves and its end).
  InputTranslator(const View& view, Size windowSize) : view_(&view), window_(windowSize) {}
  void setWindowSize(Size windowSize) { window_ = windowSize; }
  // The view whose frame touches are mapped to (the director's view was replaced).
  void setView(const View& view) { view_ = &view; }

  // The toolkit event for one SDL event, or nothing for events the game does not see
  // (mouse moves without a button, mouse events SDL made from touches, other keys, repeats).
  std::optional<InputEvent> translate(const SDL_Event& event);

  // A finger the system took away, which no SDL event reports (SDL has no cancelled touch):
  // its cancel at `normalised` (0..1 of the window), or nothing for a finger not down.
  std::optional<InputEvent> cancelFinger(std::int64_t finger, Vec2 normalised);
  // Going to the background takes every touch away, as a phone's system does: the cancels
  // of the mouse and of every finger that is down, which are forgotten. Their later moves and
  // ends are not touches any more.
  std::vector<InputEvent> cancelAll();

  bool inBackground() const { return background_; }

 private:
  SDL_Rect picture() const;
  Vec2 fromWindow(Vec2 point) const;
  Vec2 fingerInWindow(float x, float y) const;
  int fingerTouchId(std::int64_t finger, bool allocate);
  // translate(), one kind of SDL event at a time.
  std::optional<InputEvent> mouseButton(const SDL_Event& event);
  std::optional<InputEvent> mouseMotion(const SDL_Event& event);
  std::optional<InputEvent> finger(const SDL_Event& event);
  static std::optional<InputEvent> key(const SDL_Event& event);
  std::optional<InputEvent> windowEvent(const SDL_Event& event);
  // Background or foreground, once for each change of state.
  std::optional<InputEvent> lifecycle(bool toBackground);

  const View* view_;
  Size window_;
  bool mouseDown_ = false;
  Vec2 mouseAt_;  // view points, while the mouse is down
  bool background_ = false;
  // The fingers that are down, by SDL's finger id: their touch ids and where they were last.
  struct Finger {
    int id;
    Vec2 at;  // view points
  };
  std::map<std::int64_t, Finger> fingers_;
};

// Hands one translated event to the toolkit: touches and keys to the director's event
// dispatcher, background and foreground to the application (which stops and restarts the
// frame loop itself) and to the audio player's device beneath it (suspend after the
// application's call, resume before it). Returns false for Quit.
bool deliver(const InputEvent& event, Director& director, Application* application);

}  // namespace tk::sdl
