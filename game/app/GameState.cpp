#include "app/GameState.h"

// The game's few globals: the only state that passes from one scene to the next.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
int MUSIC = 1;
int IMG_CHANGE = 0;
int LOAD_ADD = 0;
bool NO_CLOCK = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
