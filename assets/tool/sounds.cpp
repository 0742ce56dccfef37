#include "sounds.h"

#include <stdexcept>
#include <vector>

#include "audio_files.h"
#include "music.h"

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
// The music is coded at a variable rate, which decodes with peaks up to six tenths higher.
constexpr double kMusicMp3Margin = 0.8;

// Nothing above 16 kHz: children hear up there, and a phone speaker only hisses with it.
constexpr double kPassHz = 12000, kStopHz = 15500;

void finish(SampleBuffer& sound, double peakDb) {
  sound.lowPass(kPassHz, kStopHz);
  sound.scale(fromDecibels(peakDb) / sound.peak());
}

// Voices. Partial decays are in seconds; high partials die first, as on struck metal or wood.
const std::vector<Partial> kBellVoice{{1, 1.0, 0.55},     {2.0, 0.45, 0.35}, {2.76, 0.4, 0.25},
                                      {4.07, 0.22, 0.15}, {5.4, 0.14, 0.1},  {8.93, 0.06, 0.05}};
const std::vector<Partial> kHorn{{1, 1.0, 3},  {2, 0.55, 2},   {3, 0.38, 1.5}, {4, 0.24, 1.2},
                                 {5, 0.15, 1}, {6, 0.09, 0.8}, {7, 0.05, 0.6}};

enum Note : int {
  C4 = 60,
  E4 = 64,
  G4 = 67,
  C5 = 72,
  E5 = 76,
  G5 = 79,
  C6 = 84,
  E6 = 88,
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
  SampleBuffer music = playMusicScore();
  music.limit(music.rms() * fromDecibels(kMusicCrest), 0.003, 0.15);
  finish(music, kMusicPeak - kMusicMp3Margin);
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
      writeVariableRateMp3(outDir + "/news_intro.mp3", music.samples(), 6);
      return;
    }
    default:
      throw std::invalid_argument("no such sound");
  }
}

}  // namespace assets
