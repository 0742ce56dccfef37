// Kiosk mode's lock: which events it keeps from the game, and the held chord that opens it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "desktop/kiosk_lock.h"

namespace {

// Feeds hand-made events to KioskLock and checks what it lets through and when it opens. keeps
// answers whether the game gets an event and also follows the Ctrl+Alt+Q hold, so it has to see
// the key events in order. dueAt gives the time at which the current hold is complete, and openBy
// tells whether the lock is open at a given time. Times are SDL timestamps in milliseconds. Once
// open, the lock lets through what it dropped before.
SDL_Event key(SDL_EventType type, SDL_Scancode code, Uint16 mod, Uint32 at) {
  SDL_Event event{};
  event.type = type;
  event.key.timestamp = at;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  return event;
}

SDL_Event of(SDL_EventType type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

// One left and one right modifier: either side must count, and the lock may not ask for both Ctrl
// keys or both Alt keys.
constexpr Uint16 kCtrlAlt = KMOD_LCTRL | KMOD_RALT;

TEST(KioskLock, DropsTheWaysOutAndKeepsThePlay) {
  tk::sdl::KioskLock lock;
  EXPECT_FALSE(lock.keeps(of(SDL_QUIT)));
  EXPECT_FALSE(lock.keeps(key(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, 1)));
  EXPECT_FALSE(lock.keeps(key(SDL_KEYUP, SDL_SCANCODE_F11, KMOD_NONE, 2)));
  // Back and Escape stay the game's own: they step back through its screens.
  EXPECT_TRUE(lock.keeps(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, KMOD_NONE, 3)));
  EXPECT_TRUE(lock.keeps(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK, KMOD_NONE, 4)));
  EXPECT_TRUE(lock.keeps(of(SDL_MOUSEBUTTONDOWN)));
  EXPECT_TRUE(lock.keeps(of(SDL_FINGERDOWN)));
  EXPECT_TRUE(lock.keeps(of(SDL_WINDOWEVENT)));
}

// Each case presses keys at the given times and asks whether the lock is open at `askAt`.
struct ChordCase {
  const char* name;
  std::vector<SDL_Event> keys;
  Uint32 askAt;
  // Empty when no hold is under way.
  std::optional<Uint32> due;
  bool open;
};

TEST(KioskLock, OpensOnlyForCtrlAltQHeldTwoSeconds) {
  // The hold runs 2000 ms from when the chord is complete, end included: started at 100 it is open
  // at 2100 but not at 2099. With Ctrl pressed last, at 700, it is due at 2700; counted from Q at
  // 100 it would already be open at 2600.
  const ChordCase cases[] = {
      {"held two seconds", {key(SDL_KEYDOWN, SDL_SCANCODE_Q, kCtrlAlt, 100)}, 2100, 2100, true},
      {"not yet", {key(SDL_KEYDOWN, SDL_SCANCODE_Q, kCtrlAlt, 100)}, 2099, 2100, false},
      {"key repeat keeps the start",
       {key(SDL_KEYDOWN, SDL_SCANCODE_Q, kCtrlAlt, 100),
        key(SDL_KEYDOWN, SDL_SCANCODE_Q, kCtrlAlt, 1500)},
       2100,
       2100,
       true},
      {"Q let go",
       {key(SDL_KEYDOWN, SDL_SCANCODE_Q, kCtrlAlt, 100),
        key(SDL_KEYUP, SDL_SCANCODE_Q, kCtrlAlt, 900)},
       5000,
       std::nullopt,
       false},
      {"Ctrl let go",
       {key(SDL_KEYDOWN, SDL_SCANCODE_Q, kCtrlAlt, 100),
        key(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_RALT, 900)},
       5000,
       std::nullopt,
       false},
      {"Ctrl pressed last starts the hold",
       {key(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_RALT, 100),
        key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, kCtrlAlt, 700)},
       2600,
       2700,
       false},
      {"Ctrl+Q alone",
       {key(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LCTRL, 100)},
       5000,
       std::nullopt,
       false},
      {"Alt+Q alone",
       {key(SDL_KEYDOWN, SDL_SCANCODE_Q, KMOD_LALT, 100)},
       5000,
       std::nullopt,
       false},
      {"Ctrl+Alt without Q",
       {key(SDL_KEYDOWN, SDL_SCANCODE_W, kCtrlAlt, 100)},
       5000,
       std::nullopt,
       false},
  };
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(c.name);
    tk::sdl::KioskLock lock;
    // Called for its effect on the hold, so the answer is not looked at.
    for (const SDL_Event& event : c.keys) lock.keeps(event);
    EXPECT_EQ(lock.dueAt(), c.due);
    EXPECT_EQ(lock.openBy(c.askAt), c.open);
  }
}

TEST(KioskLock, OnceOpenKeepsEverything) {
  tk::sdl::KioskLock lock;
  // A hold that starts at timestamp 0 counts, so 0 cannot stand for no hold.
  lock.keeps(key(SDL_KEYDOWN, SDL_SCANCODE_Q, kCtrlAlt, 0));
  ASSERT_TRUE(lock.openBy(2000));
  EXPECT_TRUE(lock.keeps(of(SDL_QUIT)));
  EXPECT_TRUE(lock.keeps(key(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, 2001)));
  EXPECT_TRUE(lock.openBy(2002));
}

}  // namespace
