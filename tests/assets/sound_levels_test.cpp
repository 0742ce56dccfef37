// Loudness and cleanliness of the synthesised sounds, measured on the 16-bit WAV each file is
// made from (the MP3s are encoded from the WAVs kept in the build tree).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "test_images.h"

namespace asset_test {
namespace {

struct Wave {
  int rate = 0;
  std::vector<double> samples;  // mono, -1..1
};

Wave loadWave(const std::string& path) {
  Wave w;
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) return w;
  if (format.format == AUDIO_S16LSB && format.channels == 1) {
    w.rate = format.freq;
    const auto* pcm = reinterpret_cast<const Sint16*>(data);
    for (Uint32 i = 0; i < bytes / 2; ++i) w.samples.push_back(pcm[i] / 32768.0);
  }
  SDL_FreeWAV(data);
  return w;
}

double decibels(double v) { return 20 * std::log10(std::max(v, 1e-9)); }
double rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / double(to - from));
}

// RMS of the loudest `window` samples: how loud a short, dying effect sounds.
double loudest(const std::vector<double>& s, std::size_t window) {
  window = std::min(window, s.size());
  double sum = 0, most = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum += s[i] * s[i];
    if (i >= window) sum -= s[i - window] * s[i - window];
    if (i + 1 >= window) most = std::max(most, sum);
  }
  return std::sqrt(std::max(0.0, most) / window);
}

struct SoundCase {
  const char* path;
  double seconds, longest, rmsDb;
  bool music;
};

TEST(SoundLevels, EachSoundIsCleanAndAtItsLoudness) {
  const std::string work = ASSET_WORK_DIR;
  // Effects are measured over their loudest 300 ms, the music over the whole loop; the music
  // sits well below every effect.
  double quietestEffect = 0, music = 0;
  for (const SoundCase& c : {SoundCase{"", 0.06, 0.12, -12, false}, SoundCase{"/Bell.wav", 0.5, 1.5, -12, false},
                             SoundCase{"/level_complete.wav", 2.0, 4.0, -12, false},
                             SoundCase{"/news_intro.wav", 30, 60, -20, true}}) {
    const std::string path = c.path[0] ? work + c.path : assetPath("Button Tap.wav");
    SCOPED_TRACE(path);
    const Wave w = loadWave(path);
    ASSERT_EQ(w.rate, 44100);
    const double seconds = double(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, c.seconds);
    EXPECT_LE(seconds, c.longest);
    double peak = 0, sum = 0;
    for (double s : w.samples) peak = std::max(peak, std::abs(s)), sum += s;
    EXPECT_LT(decibels(peak), -1.0) << "too close to clipping";
    const double level = decibels(c.music ? rms(w.samples, 0, w.samples.size()) : loudest(w.samples, w.rate * 3 / 10));
    EXPECT_NEAR(level, c.rmsDb, 2.0);
    if (c.music)
      music = level;
    else
      quietestEffect = std::min(quietestEffect, level);
    EXPECT_LT(std::abs(sum / w.samples.size()), 1e-3) << "DC offset";
  }
  EXPECT_LT(music, quietestEffect - 5);
}

TEST(SoundLevels, MusicLoopsWithoutASeam) {
  const Wave w = loadWave(std::string(ASSET_WORK_DIR) + "/news_intro.wav");
  ASSERT_GT(w.samples.size(), 44100u);
  const std::vector<double>& s = w.samples;
  // The jump from the last sample back to the first is no bigger than the music's own steps.
  double step = 0;
  for (std::size_t i = 1; i < s.size(); ++i) step += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  step = std::sqrt(step / (s.size() - 1));
  EXPECT_LT(std::abs(s.front() - s.back()), 3 * step);
  // Nothing fades at either end: the notes ring on across the loop point.
  const double whole = rms(s, 0, s.size());
  const std::size_t half = std::size_t(w.rate / 2);
  EXPECT_GT(rms(s, s.size() - half, s.size()), whole / 4);
  EXPECT_GT(rms(s, 0, half), whole / 4);
}

}  // namespace
}  // namespace asset_test
