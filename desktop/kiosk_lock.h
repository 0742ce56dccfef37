// Kiosk mode's lock on the ways out of the game: F11 and the window's close request are
// dropped before the game sees them, and only the parent's chord (Ctrl+Alt+Q, held) opens it.
#pragma once

#include <cstdint>
#include <optional>

union SDL_Event;

namespace tk::sdl {

class KioskLock {
 public:
  static constexpr std::uint32_t kHoldMilliseconds = 2000;

  // false: the event is one of the ways out and goes no further. Key events also follow the
  // chord (SDL event timestamps, in milliseconds).
  bool keeps(const SDL_Event& event);
  // While the chord is down: the SDL time (milliseconds) at which holding it opens the lock.
  std::optional<std::uint32_t> dueAt() const;
  // Opens the lock if the chord has been held long enough by `nowMs`. True once open: from
  // then on every event is kept.
  bool openBy(std::uint32_t nowMs);
  bool open() const { return open_; }

 private:
  bool q_ = false;
  std::optional<std::uint32_t> since_;
  bool open_ = false;
};

}  // namespace tk::sdl
