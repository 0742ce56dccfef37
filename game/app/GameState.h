// The little state that outlives a scene: the sound switch, the level in play and the
// advertisement counter, plus the design-space constants and the shared sound files.
#pragma once

extern int MUSIC;       // 1: sound on; any other value: off. Starts at 1.
extern int IMG_CHANGE;  // level being played, 1..24; 0 before the first choice.
extern int LOAD_ADD;    // completions since the last level-complete advertisement request.

constexpr int DESIGN_WIDTH = 768;
constexpr int DESIGN_HEIGHT = 1024;

inline constexpr const char* SOUND_TAP = "Button Tap.wav";
inline constexpr const char* SOUND_MUSIC = "news_intro.mp3";
inline constexpr const char* SOUND_BELL = "Bell.mp3";
inline constexpr const char* SOUND_LEVEL_COMPLETE = "level_complete.mp3";
