#include "sounds.h"

#include <stdexcept>
#include <vector>

#include "audio_files.h"

namespace assets {
namespace {

// The sounds' levels in the game's mix, each set by its peak. The player's limiter holds
// whatever they add up to at -1 dBTP, so each sound alone stays under that and passes
// untouched, and only where sounds meet (the pause control's double tap, a bell under it) is
// the mix turned down, for a moment. By the loudest 400 ms of each, as the game plays them:
// - the music, what everything sits on, at -18 LUFS integrated (its own setting, below);
// - the tap, about 2 LU over the music: it comes with every touch, so it is the quietest, a
//   short knock that is heard by its attack (over its own 60 ms it is 8 dB over the music),
//   and its double on the pause control only just meets the limiter;
// - the bell, about 5 LU over the music: each placed piece's reward;
// - the fanfare, about 6 LU over the music: the loudest, once a level, short of a startle.
// The MP3s keep half a decibel for the coding, which moves peaks by a few tenths; the WAV a
// tenth for the rounding to 16 bits.
constexpr double kMusicPeak = -19.0;  // the track as composed
constexpr double kTapPeak = -4.5;
constexpr double kBellPeak = -5.0;
constexpr double kFanfarePeak = -4.5;
constexpr double kMp3Margin = 0.5;
// The music's level in the mix: how far the track is raised from its composed level, so that
// the game's output plays it at -18 LUFS integrated (scripts/measure-mix reads it).
constexpr double kMusicGainDb = 8.2;
constexpr double kWavRounding = 0.1;
// The music's peaks are held within this much of its RMS: more loudness for its share.
constexpr double kMusicCrest = 8.0;

// Nothing above 16 kHz: children hear up there, and a phone speaker only hisses with it.
constexpr double kPassHz = 12000, kStopHz = 15500;

void finish(SampleBuffer& sound, double peakDb) {
  sound.lowPass(kPassHz, kStopHz);
  sound.scale(fromDecibels(peakDb) / sound.peak());
}

// Voices. Partial decays are in seconds; high partials die first, as on struck metal or wood.
const std::vector<Partial> kMusicBox{{1, 1.0, 0.6}, {2, 0.4, 0.3}, {3, 0.2, 0.18}, {4, 0.08, 0.12}};
const std::vector<Partial> kMarimba{{1, 1.0, 0.3}, {3.93, 0.1, 0.05}, {9.2, 0.02, 0.02}};
// Mostly overtones: a small speaker plays the second and third and the ear hears the root.
const std::vector<Partial> kSpeakerBass{
    {1, 0.5, 0.5}, {2, 1.0, 0.35}, {3, 0.6, 0.25}, {4, 0.25, 0.15}};
const std::vector<Partial> kWoodBlock{{1, 1.0, 0.015}, {1.47, 0.4, 0.008}};
const std::vector<Partial> kBellVoice{{1, 1.0, 0.55},     {2.0, 0.45, 0.35}, {2.76, 0.4, 0.25},
                                      {4.07, 0.22, 0.15}, {5.4, 0.14, 0.1},  {8.93, 0.06, 0.05}};
const std::vector<Partial> kHorn{{1, 1.0, 3},  {2, 0.55, 2},   {3, 0.38, 1.5}, {4, 0.24, 1.2},
                                 {5, 0.15, 1}, {6, 0.09, 0.8}, {7, 0.05, 0.6}};

enum Note : int {
  G3 = 55,
  A3 = 57,
  B3 = 59,
  C4 = 60,
  D4 = 62,
  E4 = 64,
  F4 = 65,
  G4 = 67,
  A4 = 69,
  C5 = 72,
  E5 = 76,
  F5 = 77,
  G5 = 79,
  A5 = 81,
  B5 = 83,
  C6 = 84,
  D6 = 86,
  E6 = 88,
  F6 = 89,
  G6 = 91,
  C7 = 96
};

}  // namespace

SampleBuffer makeTap() {
  SampleBuffer tap(0.12, false);
  // A soft wooden "tock": a short knock, pitched where a phone speaker plays it back.
  tap.addNote(0.0, 880, 0.8, {{1, 1.0, 0.06}, {1.58, 0.35, 0.025}, {2.43, 0.1, 0.01}}, 0.002, 0.1,
              0.02);
  tap.fadeOut(0.01);
  finish(tap, kTapPeak - kWavRounding);
  return tap;
}

SampleBuffer makeBell() {
  SampleBuffer bell(1.3, false);
  // Two quick strikes, the second a fifth higher: a bright "ding-ding".
  bell.addNote(0.0, noteFrequency(E6), 0.7, kBellVoice, 0.002, 0.9, 0.35);
  bell.addNote(0.11, noteFrequency(E6 + 7), 0.5, kBellVoice, 0.002, 0.8, 0.35);
  bell.fadeOut(0.25);
  finish(bell, kBellPeak - kMp3Margin);
  return bell;
}

SampleBuffer makeFanfare() {
  SampleBuffer fanfare(3.2, false);
  // Horn pick-up notes rising to a held major chord, a soft bass under it, and a glockenspiel
  // sparkle running up at the end. The bass is C3, voiced in its overtones, as the music's
  // bass is: a phone speaker plays nothing below 250 Hz.
  struct Step {
    double at;
    int note;
    double length;
  };
  const Step horn[] = {{0.0, G4, 0.14}, {0.16, C5, 0.14}, {0.32, E5, 0.14},
                       {0.48, G5, 0.3}, {0.82, E5, 0.14}, {0.98, G5, 1.4}};
  for (const Step& s : horn)
    fanfare.addNote(s.at, noteFrequency(s.note), 0.5, kHorn, 0.02, s.length, 0.12, 0.004);
  for (int note : {C4, E4, G4})
    fanfare.addNote(0.98, noteFrequency(note), 0.22, kHorn, 0.04, 1.4, 0.3, 0.003);
  fanfare.addNote(0.98, noteFrequency(C4 - 12), 0.5, kSpeakerBass, 0.01, 1.5, 0.3);
  const int sparkle[] = {C6, E6, G6, C7};
  for (int i = 0; i < 4; ++i)
    fanfare.addNote(1.9 + 0.09 * i, noteFrequency(sparkle[i]), 0.18, kBellVoice, 0.002, 0.8, 0.3);
  fanfare.fadeOut(0.3);
  finish(fanfare, kFanfarePeak - kMp3Margin);
  return fanfare;
}

SampleBuffer makeMusic() {
  // 20 bars of 4/4 at 120 beats a minute: 40 s, in four-bar phrases (a tune, its answer, a
  // middle part, the tune again, and a turn that leads back to the start). Everything that
  // carries the tune and the beat sits between 500 Hz and 4 kHz, where a phone speaker plays:
  // a music-box melody from E5 to G6 (660 Hz to 1.6 kHz, its overtones up to 5 kHz), a marimba
  // in eighths from C5 to C6, a light wood block on the off-beats, and a bass whose overtones
  // carry it on a small speaker.
  constexpr double beat = 0.5;
  constexpr int bars = 20;
  SampleBuffer music(bars * 4 * beat, true);

  struct Chord {
    int root, third, fifth;
  };
  const Chord C{C4, E4, G4}, F{F4, A4, C5}, G{G3, B3, D4}, Am{A3, C4, E4}, Dm{D4, F4, A4},
      G7{G3, B3, F4};
  const Chord harmony[bars][2] = {{C, C}, {F, F},   {G, G}, {C, C}, {C, C},  {F, F},  {Dm, G},
                                  {C, C}, {Am, Am}, {F, F}, {C, C}, {G, G},  {C, C},  {F, F},
                                  {G, G}, {C, C},   {F, F}, {C, C}, {Dm, G}, {G7, G7}};

  struct Tone {
    double at;  // beat within the bar
    int note;
    double length;  // beats
  };
  const std::vector<Tone> tune[4] = {
      {{0, E5, 0.5}, {0.5, G5, 0.5}, {1, C6, 1}, {2, G5, 0.5}, {2.5, E5, 0.5}, {3, G5, 1}},
      {{0, A5, 1}, {1, F5, 0.5}, {1.5, A5, 0.5}, {2, C6, 1.5}, {3.5, A5, 0.5}},
      {{0, B5, 1}, {1, G5, 0.5}, {1.5, A5, 0.5}, {2, B5, 0.5}, {2.5, D6, 0.5}, {3, B5, 1}},
      {{0, C6, 1.5}, {1.5, G5, 0.5}, {2, E5, 1}, {3, G5, 1}},
  };
  const std::vector<Tone> melody[bars] = {
      tune[0],
      tune[1],
      tune[2],
      tune[3],
      {{0, E5, 0.5}, {0.5, G5, 0.5}, {1, C6, 1}, {2, D6, 0.5}, {2.5, C6, 0.5}, {3, G5, 1}},
      {{0, A5, 0.5}, {0.5, C6, 0.5}, {1, F6, 1}, {2, E6, 0.5}, {2.5, D6, 0.5}, {3, C6, 1}},
      {{0, D6, 1}, {1, A5, 1}, {2, B5, 1}, {3, G5, 1}},
      {{0, C6, 2}, {2, E6, 0.5}, {2.5, D6, 0.5}, {3, C6, 1}},
      {{0, E6, 1}, {1, C6, 0.5}, {1.5, E6, 0.5}, {2, A5, 1}, {3, C6, 1}},
      {{0, F6, 1}, {1, C6, 0.5}, {1.5, A5, 0.5}, {2, F5, 1}, {3, A5, 1}},
      {{0, G5, 0.5}, {0.5, C6, 0.5}, {1, E6, 1}, {2, D6, 0.5}, {2.5, C6, 0.5}, {3, E6, 1}},
      {{0, D6, 2}, {2, B5, 1}, {3, G5, 1}},
      tune[0],
      tune[1],
      tune[2],
      {{0, C6, 1}, {1, E6, 1}, {2, G6, 1}, {3, E6, 1}},
      {{0, F6, 1.5}, {1.5, E6, 0.5}, {2, D6, 0.5}, {2.5, C6, 0.5}, {3, A5, 1}},
      {{0, G5, 1}, {1, E6, 1}, {2, C6, 2}},
      {{0, D6, 1}, {1, F6, 1}, {2, B5, 1}, {3, D6, 1}},
      {{0, G5, 0.5}, {0.5, A5, 0.5}, {1, B5, 0.5}, {1.5, C6, 0.5}, {2, D6, 1}, {3, G5, 1}},
  };

  for (int bar = 0; bar < bars; ++bar) {
    const double barStart = bar * 4 * beat;
    for (const Tone& t : melody[bar])
      music.addNote(barStart + t.at * beat, noteFrequency(t.note), 0.30, kMusicBox, 0.005,
                    t.length * beat + 0.2, 0.35);
    for (int half = 0; half < 2; ++half) {
      const Chord& ch = harmony[bar][half];
      const double at = barStart + half * 2 * beat;
      // The marimba's broken chord in eighths, an octave up; the bass on the first and third
      // beats.
      const int broken[4] = {ch.root + 12, ch.fifth + 12, ch.third + 12, ch.fifth + 12};
      for (int e = 0; e < 4; ++e)
        music.addNote(at + e * 0.5 * beat, noteFrequency(broken[e]), e == 0 ? 0.13 : 0.09, kMarimba,
                      0.003, 0.22, 0.12);
      music.addNote(at, noteFrequency(ch.root), 0.16, kSpeakerBass, 0.008, 0.55, 0.15);
    }
    // The wood block on every off-beat, a little stronger before the second and fourth beats.
    for (int b = 0; b < 4; ++b)
      music.addNote(barStart + (b + 0.5) * beat, 1760, b % 2 ? 0.05 : 0.035, kWoodBlock, 0.001,
                    0.03, 0.015);
  }
  music.addEcho(0.75 * beat, 0.2, 3);
  music.limit(music.rms() * fromDecibels(kMusicCrest), 0.003, 0.15);
  finish(music, kMusicPeak - kMp3Margin);
  return music;
}

void writeSound(int which, const std::string& outDir, const std::string& workDir) {
  switch (which) {
    case 0:
      writeWav(outDir + "/Button Tap.wav", makeTap().samples());
      return;
    case 1: {
      const SampleBuffer bell = makeBell();
      writeWav(workDir + "/Bell.wav", bell.samples());
      writeMp3(outDir + "/Bell.mp3", bell.samples(), 96);
      return;
    }
    case 2: {
      const SampleBuffer fanfare = makeFanfare();
      writeWav(workDir + "/level_complete.wav", fanfare.samples());
      writeMp3(outDir + "/level_complete.mp3", fanfare.samples(), 96);
      return;
    }
    case 3: {
      SampleBuffer music = makeMusic();
      music.scale(fromDecibels(kMusicGainDb));
      writeWav(workDir + "/news_intro.wav", music.samples());
      writeMp3(outDir + "/news_intro.mp3", music.samples(), 80);
      return;
    }
    default:
      throw std::invalid_argument("no such sound");
  }
}

}  // namespace assets
