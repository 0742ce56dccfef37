// Which damaged parts hold a command wholly: a command they hold is drawn once without a
// clip, so a wrong answer would let it paint over pixels that were not redrawn from beneath.
#include <gtest/gtest.h>

#include "toolkit/sdl/frame_damage.h"

namespace {

TEST(FrameDamage, APartCoversOnlyWhatLiesWhollyWithinTheParts) {
  tk::sdl::Damage damage;
  damage.add({0, 0, 100, 50});
  damage.add({100, 0, 50, 50});  // touching the first: kept apart or merged, all of it counts
  damage.add({300, 300, 40, 40});
  struct Case {
    SDL_Rect rect;
    bool covered;
  } cases[] = {
      {{10, 10, 20, 20}, true},      // inside one part
      {{90, 10, 30, 20}, true},      // across two touching parts
      {{0, 0, 150, 50}, true},       // exactly both
      {{140, 10, 20, 20}, false},    // reaching past the parts' edge
      {{10, 40, 20, 20}, false},     // hanging below
      {{140, 40, 170, 270}, false},  // spanning the gap between two parts
      {{500, 500, 10, 10}, false},   // outside every part
      {{20, 20, 0, 0}, true},        // empty: nothing to draw anywhere
  };
  for (const Case& c : cases) {
    EXPECT_EQ(damage.covers(c.rect), c.covered)
        << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
  }
  tk::sdl::Damage whole;
  whole.whole = true;
  EXPECT_TRUE(whole.covers({500, 500, 10, 10}));
}

}  // namespace
