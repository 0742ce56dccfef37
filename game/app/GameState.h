// The little state that outlives a scene: the sound switch, the level in play, the
// advertisement counter and the launch's choice of play without the clock, plus the design space
// and the number of levels.
#pragma once

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern int MUSIC;       // 1: sound on; any other value: off. Starts at 1.
extern int IMG_CHANGE;  // level being played, 1..24; 0 before the first choice.
extern int LOAD_ADD;    // completions since the last level-complete advertisement request.
extern bool NO_CLOCK;   // set at launch (--no-clock): levels are played without the clock.
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

constexpr int DESIGN_WIDTH = 768;
constexpr int DESIGN_HEIGHT = 1024;
constexpr int LEVEL_COUNT = 24;
