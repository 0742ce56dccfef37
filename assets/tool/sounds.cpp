#include "sounds.h"

#include <stdexcept>
#include <vector>

#include "audio_files.h"

namespace assets {
namespace {

// The mix's headroom, shared out among the sounds the game can play at once: the music with a
// tap, the pause control's double tap or a second finger's tap, a bell, the fanfare over the
// last bell's tail. Each sound is set to its peak, so that their peaks, even where they meet,
// add up to no more than -1 dBFS and the mixer never clips. The music sits lowest; the effects
// stand out over it. The MP3s keep half a decibel for the coding's overshoot, the WAV a tenth
// for the rounding to 16 bits.
constexpr double kMusicPeak = -18.0;
constexpr double kTapPeak = -12.0;
constexpr double kBellPeak = -12.0;
constexpr double kFanfarePeak = -7.5;
constexpr double kMp3Overshoot = 0.5;
constexpr double kWavRounding = 0.1;
// The music's peaks are held within this much of its RMS: more loudness for its share.
constexpr double kMusicCrest = 9.0;

// Nothing above 16 kHz: children hear up there, and a phone speaker only hisses with it.
constexpr double kPassHz = 12000, kStopHz = 15500;

void finish(SampleBuffer& sound, double peakDb) {
  sound.lowPass(kPassHz, kStopHz);
  sound.scale(fromDecibels(peakDb) / sound.peak());
}

// Voices. Partial decays are in seconds; high partials die first, as on struck metal or wood.
const std::vector<Partial> kMusicBox{{1, 1.0, 1.1}, {2, 0.22, 0.35}, {3, 0.08, 0.2}, {5.2, 0.05, 0.08}};
const std::vector<Partial> kMarimba{{1, 1.0, 0.45}, {3.93, 0.12, 0.06}, {9.2, 0.03, 0.02}};
const std::vector<Partial> kBass{{1, 1.0, 0.9}, {2, 0.25, 0.4}, {3, 0.06, 0.25}};
const std::vector<Partial> kBellVoice{{1, 1.0, 0.55}, {2.0, 0.45, 0.35}, {2.76, 0.4, 0.25},
                                      {4.07, 0.22, 0.15}, {5.4, 0.14, 0.1}, {8.93, 0.06, 0.05}};
const std::vector<Partial> kHorn{{1, 1.0, 3}, {2, 0.55, 2}, {3, 0.38, 1.5}, {4, 0.24, 1.2},
                                 {5, 0.15, 1}, {6, 0.09, 0.8}, {7, 0.05, 0.6}};

enum Note : int {
  G3 = 55, A3 = 57, B3 = 59, C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71,
  C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, D6 = 86, E6 = 88, G6 = 91, C7 = 96
};

}  // namespace

SampleBuffer makeTap() {
  SampleBuffer tap(0.12, false);
  // A soft wooden "tock": a short knock, pitched where a phone speaker plays it back.
  tap.addNote(0.0, 740, 0.8, {{1, 1.0, 0.06}, {1.58, 0.3, 0.025}, {2.43, 0.1, 0.01}}, 0.002, 0.1, 0.02);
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
  finish(bell, kBellPeak - kMp3Overshoot);
  return bell;
}

SampleBuffer makeFanfare() {
  SampleBuffer fanfare(3.2, false);
  // Horn pick-up notes rising to a held major chord, a soft bass under it, and a glockenspiel
  // sparkle running up at the end.
  struct Step {
    double at;
    int note;
    double length;
  };
  const Step horn[] = {{0.0, G4, 0.14}, {0.16, C5, 0.14}, {0.32, E5, 0.14}, {0.48, G5, 0.3},
                       {0.82, E5, 0.14}, {0.98, G5, 1.4}};
  for (const Step& s : horn) fanfare.addNote(s.at, noteFrequency(s.note), 0.5, kHorn, 0.02, s.length, 0.12, 0.004);
  for (int note : {C4, E4, G4}) fanfare.addNote(0.98, noteFrequency(note), 0.22, kHorn, 0.04, 1.4, 0.3, 0.003);
  fanfare.addNote(0.98, noteFrequency(C4 - 24), 0.5, kBass, 0.01, 1.5, 0.3);
  const int sparkle[] = {C6, E6, G6, C7};
  for (int i = 0; i < 4; ++i) fanfare.addNote(1.9 + 0.09 * i, noteFrequency(sparkle[i]), 0.18, kBellVoice, 0.002, 0.8, 0.3);
  fanfare.fadeOut(0.3);
  finish(fanfare, kFanfarePeak - kMp3Overshoot);
  return fanfare;
}

SampleBuffer makeMusic() {
  // 16 bars of 4/4 at 100 beats a minute: 38.4 s. The last bar ends on the dominant and
  // leads back into the first.
  constexpr double beat = 0.6;
  constexpr int bars = 16;
  SampleBuffer music(bars * 4 * beat, true);

  // Chords, two to a bar (first and second half), as root plus third and fifth.
  struct Chord {
    int root, third, fifth;
  };
  const Chord C{C4, E4, G4}, Am{A3, C4, E4}, F{F4 - 12, A3, C4}, G{G3, B3, D4}, Dm{D4 - 12, F4 - 12, A3},
      G7{G3, B3, F4 - 12};
  const Chord harmony[bars][2] = {{C, C}, {Am, Am}, {F, F}, {G, G}, {C, C}, {Am, Am}, {Dm, G}, {C, C},
                                  {F, F}, {C, C}, {F, F}, {G, G}, {C, C}, {Am, Am}, {F, G}, {G, G7}};

  // Melody for the music box: (beat within the bar, note, length in beats).
  struct Tone {
    double at;
    int note;
    double length;
  };
  const std::vector<Tone> melody[bars] = {
      {{0, E5, 1}, {1, G5, 1}, {2, C6, 1}, {3, G5, 1}},
      {{0, A5, 1.5}, {1.5, G5, 0.5}, {2, E5, 1}, {3, C5, 1}},
      {{0, F5, 1}, {1, A5, 1}, {2, C6, 1}, {3, A5, 0.5}, {3.5, G5, 0.5}},
      {{0, G5, 2}, {2, D5, 1}, {3, B4, 1}},
      {{0, E5, 0.5}, {0.5, F5, 0.5}, {1, G5, 1}, {2, E5, 1}, {3, C5, 1}},
      {{0, A4, 1}, {1, C5, 1}, {2, E5, 1}, {3, A5, 1}},
      {{0, F5, 1}, {1, E5, 0.5}, {1.5, D5, 0.5}, {2, D5, 1}, {3, B4, 1}},
      {{0, C5, 2}, {2, G4, 1}, {3, C5, 1}},
      {{0, A5, 1}, {1, G5, 1}, {2, F5, 1}, {3, A5, 1}},
      {{0, G5, 1.5}, {1.5, E5, 0.5}, {2, C5, 2}},
      {{0, F5, 0.5}, {0.5, G5, 0.5}, {1, A5, 1}, {2, C6, 1}, {3, A5, 1}},
      {{0, G5, 3}},
      {{0, E5, 1}, {1, G5, 1}, {2, C6, 1.5}, {3.5, B5, 0.5}},
      {{0, A5, 1}, {1, E5, 1}, {2, C5, 1}, {3, E5, 1}},
      {{0, F5, 1}, {1, A5, 1}, {2, G5, 1}, {3, B5, 1}},
      {{0, D6, 1}, {1, B5, 1}, {2, G5, 1}, {3, F5, 1}},
  };

  for (int bar = 0; bar < bars; ++bar) {
    const double barStart = bar * 4 * beat;
    for (const Tone& t : melody[bar])
      music.addNote(barStart + t.at * beat, noteFrequency(t.note), 0.30, kMusicBox, 0.004, t.length * beat + 0.5, 0.6);
    for (int half = 0; half < 2; ++half) {
      const Chord& ch = harmony[bar][half];
      const double at = barStart + half * 2 * beat;
      // Marimba: a gentle broken chord on every beat, the bass on the first of each half.
      music.addNote(at, noteFrequency(ch.root + 12), 0.16, kMarimba, 0.003, 0.5, 0.2);
      music.addNote(at + 0.5 * beat, noteFrequency(ch.fifth + 12), 0.11, kMarimba, 0.003, 0.4, 0.2);
      music.addNote(at + beat, noteFrequency(ch.third + 12), 0.13, kMarimba, 0.003, 0.5, 0.2);
      music.addNote(at + 1.5 * beat, noteFrequency(ch.fifth + 12), 0.10, kMarimba, 0.003, 0.4, 0.2);
      music.addNote(at, noteFrequency(ch.root - 12), 0.34, kBass, 0.012, 2 * beat - 0.1, 0.25);
    }
  }
  music.addEcho(0.3 * beat * 2, 0.22, 3);
  music.limit(music.rms() * fromDecibels(kMusicCrest), 0.003, 0.15);
  finish(music, kMusicPeak - kMp3Overshoot);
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
      const SampleBuffer music = makeMusic();
      writeWav(workDir + "/news_intro.wav", music.samples());
      writeMp3(outDir + "/news_intro.mp3", music.samples(), 80);
      return;
    }
    default:
      throw std::invalid_argument("no such sound");
  }
}

}  // namespace assets
