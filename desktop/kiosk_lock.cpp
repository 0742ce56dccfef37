/*
 * Follows the chord through key events and opens the lock once it has lasted kHoldMilliseconds;
 * keeps() records its start and openBy() compares that with the clock.
 */
#include "desktop/kiosk_lock.h"

#include <SDL.h>

namespace tk::sdl {

bool KioskLock::keeps(const SDL_Event& event) {
  if (open_) return true;
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    const SDL_Keysym& key = event.key.keysym;
    if (key.scancode == SDL_SCANCODE_Q) q_ = event.type == SDL_KEYDOWN;
    const bool down = q_ && (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) != 0;
    if (!down)
      since_.reset();
    else if (!since_)
      since_ = event.key.timestamp;
    return key.scancode != SDL_SCANCODE_F11;
  }
  return event.type != SDL_QUIT;
}

std::optional<std::uint32_t> KioskLock::dueAt() const {
  if (!since_) return std::nullopt;
  return *since_ + kHoldMilliseconds;
}

bool KioskLock::openBy(std::uint32_t nowMs) {
  // Unsigned subtraction survives the clock's wrap: from 4294966296 to 1000 is 2000 ms, enough to
  // open.
  if (!open_ && since_ && nowMs - *since_ >= kHoldMilliseconds) open_ = true;
  return open_;
}

}  // namespace tk::sdl
