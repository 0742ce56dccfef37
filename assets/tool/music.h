// The title music's score and how it is played: the notes of the looping track, before the
// track is levelled for the mix (sounds.cpp does that).
#pragma once

#include <vector>

#include "synth.h"

namespace assets {

// The bass voice the music and the fanfare share, in overtones a phone speaker plays.
extern const std::vector<Partial> kSpeakerBass;

// The whole loop, played into a cyclic buffer of a whole number of bars.
SampleBuffer playMusicScore();

}  // namespace assets
