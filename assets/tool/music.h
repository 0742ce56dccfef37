// The title music's score and how it is played: the notes of the looping track, before the
// track is levelled for the mix (sounds.cpp does that).
#pragma once

#include "synth.h"

namespace assets {

// The whole loop, played into a cyclic buffer of a whole number of bars.
SampleBuffer playMusicScore();

// The score's note names: "C4" is MIDI note 60 (middle C), "Bb5" 82, "F#4" 66.
int noteNumber(const char* name);

}  // namespace assets
