// The game's four sounds, synthesised: the button tap, the placement bell, the level-complete
// fanfare and the looping title music.
#pragma once

#include <string>

#include "synth.h"

namespace assets {

SampleBuffer makeTap();
SampleBuffer makeBell();
SampleBuffer makeFanfare();
SampleBuffer makeMusic();  // cyclic: a whole number of bars, tails wrapped to the start

// Writes "Button Tap.wav", "Bell.mp3", "level_complete.mp3" and "news_intro.mp3" into
// `outDir`, and the WAV each MP3 is encoded from into `workDir` (for measuring).
// `which` picks one sound (0..3) or all (-1).
void writeSound(int which, const std::string& outDir, const std::string& workDir);
inline constexpr int kSoundCount = 4;

}  // namespace assets
