// The title music's score and how it is played: the notes of the looping track, before the
// track is levelled for the mix (sounds.cpp does that).
#pragma once

#include "synth.h"

namespace assets {

// The whole loop, played into a cyclic buffer of a whole number of bars.
SampleBuffer playMusicScore();

}  // namespace assets
