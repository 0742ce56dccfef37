// The game's sounds as the mix needs them: each at its loudness, alone under the output
// limiter's ceiling so that it passes untouched, clean above 16 kHz and with next to nothing
// below 250 Hz where a phone speaker is silent, the music bright enough for that speaker and
// seamless at its loop point. Peaks are taken from the files decoded the way the game decodes
// them (SDL_mixer, float stereo); spectra and loudness from the 16-bit WAV each file is made
// from.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "test_images.h"
#include "toolkit/sdl/limiter.h"

namespace asset_test {
namespace {

constexpr int kRate = 44100;

std::vector<double> loadWave(const std::string& path) {
  std::vector<double> samples;
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes)) return samples;
  if (format.format == AUDIO_S16LSB && format.channels == 1 && format.freq == kRate) {
    const auto* pcm = reinterpret_cast<const Sint16*>(data);
    for (Uint32 i = 0; i < bytes / 2; ++i) samples.push_back(pcm[i] / 32768.0);
  }
  SDL_FreeWAV(data);
  return samples;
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

// Power spectrum averaged over Hann-windowed frames of 4096 samples (10.8 Hz a bin).
class Spectrum {
 public:
  static constexpr std::size_t kSize = 4096;

  explicit Spectrum(const std::vector<double>& s) : power_(kSize / 2, 0.0) {
    // Half a frame of silence on either side: with frames overlapping by half, every sample
    // counts the same.
    std::vector<double> padded(kSize / 2, 0.0);
    padded.insert(padded.end(), s.begin(), s.end());
    padded.resize(padded.size() + kSize, 0.0);
    for (std::size_t start = 0; start + kSize <= padded.size(); start += kSize / 2) {
      std::vector<std::complex<double>> frame(kSize);
      for (std::size_t i = 0; i < kSize; ++i)
        frame[i] = padded[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / kSize));
      fft(frame);
      for (std::size_t k = 1; k < kSize / 2; ++k) power_[k] += std::norm(frame[k]);
    }
  }

  // Share of the energy between the two frequencies.
  double share(double fromHz, double toHz) const {
    double band = 0, all = 0;
    for (std::size_t k = 1; k < power_.size(); ++k) {
      const double f = double(k) * kRate / kSize;
      all += power_[k];
      if (f >= fromHz && f < toHz) band += power_[k];
    }
    return all > 0 ? band / all : 0;
  }

 private:
  static void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
      std::size_t bit = n >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
      const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
      for (std::size_t i = 0; i < n; i += len) {
        std::complex<double> w = 1;
        for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
          const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
          a[i + k] = u + v;
          a[i + k + len / 2] = u - v;
        }
      }
    }
  }
  std::vector<double> power_;
};

// A game file decoded by SDL_mixer for the player's float stereo mix, as the player gets it.
struct Decoded {
  std::vector<float> samples;  // interleaved stereo
  std::size_t frames() const { return samples.size() / 2; }
  double peak() const {
    double most = 0;
    for (float v : samples) most = std::max(most, double(std::fabs(v)));
    return most;
  }
};

class SoundLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  static Decoded decode(const std::string& name) {
    Decoded d;
    Mix_Chunk* chunk = Mix_LoadWAV(assetPath(name).c_str());
    if (!chunk) return d;
    const auto* pcm = reinterpret_cast<const float*>(chunk->abuf);
    d.samples.assign(pcm, pcm + chunk->alen / sizeof(float));
    Mix_FreeChunk(chunk);
    return d;
  }
};

struct SoundCase {
  const char* file;  // the game's file
  const char* wav;   // what it is made from
  double shortest, longest;
  double levelDb;    // effects: RMS of the loudest 300 ms; the music: RMS of the whole loop
  double peakDb;     // the level the sound is set to by its peak (decoded)
  double bandShare;  // least share of the energy between 500 Hz and 4 kHz
};

// Most of a sound's energy that may lie below 250 Hz, where a phone speaker plays nothing.
constexpr double kMostBelow250Hz = 0.03;

const SoundCase kSounds[] = {
    {"Button Tap.wav", "", 0.06, 0.15, -15.4, -4.5, 0.6},
    {"Bell.mp3", "Bell.wav", 0.8, 1.5, -16.0, -5.0, 0.6},
    {"level_complete.mp3", "level_complete.wav", 2.0, 4.0, -14.5, -4.5, 0.5},
    {"news_intro.mp3", "news_intro.wav", 90, 120, -21.3, -10.8, 0.9},
};

TEST_F(SoundLevels, EachSoundKeepsItsLevelAndIsCleanAbove16kHzAndBelow250Hz) {
  for (const SoundCase& c : kSounds) {
    SCOPED_TRACE(c.file);
    const std::vector<double> s =
        loadWave(c.wav[0] ? std::string(ASSET_WORK_DIR) + "/" + c.wav : assetPath(c.file));
    ASSERT_FALSE(s.empty());
    const bool music = std::string(c.file) == "news_intro.mp3";
    const double seconds = double(s.size()) / kRate;
    EXPECT_GE(seconds, c.shortest);
    EXPECT_LE(seconds, c.longest);
    const double level = decibels(music ? rms(s, 0, s.size()) : loudest(s, kRate * 3 / 10));
    EXPECT_NEAR(level, c.levelDb, 1.0);

    const Decoded d = decode(c.file);
    ASSERT_GT(d.frames(), 0u) << Mix_GetError();
    EXPECT_LE(decibels(d.peak()), c.peakDb);
    EXPECT_GE(decibels(d.peak()), c.peakDb - 1.5) << "quieter than its level: level it up";

    const Spectrum spectrum(s);
    EXPECT_LT(spectrum.share(16000, kRate), 1e-6) << "energy above 16 kHz";
    EXPECT_GE(spectrum.share(500, 4000), c.bandShare) << "energy between 500 Hz and 4 kHz";
    EXPECT_LE(spectrum.share(0, 250), kMostBelow250Hz) << "energy below 250 Hz";
    double sum = 0;
    for (double v : s) sum += v;
    EXPECT_LT(std::abs(sum / double(s.size())), 1e-3) << "DC offset";
  }
}

TEST_F(SoundLevels, EffectsStandWellAboveTheMusic) {
  const std::vector<double> music = loadWave(std::string(ASSET_WORK_DIR) + "/news_intro.wav");
  ASSERT_FALSE(music.empty());
  const double musicDb = decibels(rms(music, 0, music.size()));
  for (const std::string& wav :
       {assetPath("Button Tap.wav"), std::string(ASSET_WORK_DIR) + "/Bell.wav",
        std::string(ASSET_WORK_DIR) + "/level_complete.wav"}) {
    SCOPED_TRACE(wav);
    const std::vector<double> effect = loadWave(wav);
    ASSERT_FALSE(effect.empty());
    // Over the tap's own 60 ms: a short sound is heard by its loudest moment.
    EXPECT_GE(decibels(loudest(effect, kRate * 6 / 100)) - musicDb, 5.0);
  }
}

TEST_F(SoundLevels, TheTapStartsWithoutANoiseBurst) {
  const std::vector<double> tap = loadWave(assetPath("Button Tap.wav"));
  ASSERT_GT(tap.size(), std::size_t(kRate / 50));
  // The first 20 ms, faded in and out so that the cut itself adds nothing.
  std::vector<double> start(tap.begin(), tap.begin() + kRate / 50);
  for (std::size_t i = 0; i < start.size(); ++i)
    start[i] *= std::sin(M_PI * double(i) / double(start.size()));
  EXPECT_LT(Spectrum(start).share(5000, kRate), 1e-6) << "hiss in the first 20 ms";
}

// Alone, every sound stays under the output limiter's ceiling, peaks between samples
// included: the limiter lets it through sample for sample (only sounds that meet are turned
// down). The music, which sounds all the time, never touches it.
TEST_F(SoundLevels, EachSoundAlonePassesTheLimiterUntouched) {
  for (const char* name : {"Button Tap.wav", "Bell.mp3", "level_complete.mp3", "news_intro.mp3"}) {
    SCOPED_TRACE(name);
    const Decoded d = decode(name);
    ASSERT_GT(d.frames(), 0u) << Mix_GetError();
    tk::sdl::Limiter limiter(kRate, 2);
    std::vector<float> out = d.samples;
    out.resize(out.size() + 2 * limiter.latencyFrames(), 0.0f);
    limiter.process(out.data(), out.size() / 2);
    EXPECT_EQ(limiter.activity().deepestDb, 0.0);
    EXPECT_TRUE(std::equal(d.samples.begin(), d.samples.end(),
                           out.begin() + std::ptrdiff_t(2 * limiter.latencyFrames())));
  }
}

TEST_F(SoundLevels, MusicLoopsWithoutASeam) {
  const std::vector<double> s = loadWave(std::string(ASSET_WORK_DIR) + "/news_intro.wav");
  ASSERT_GT(s.size(), std::size_t(kRate));
  // The jump from the last sample back to the first is no bigger than the music's own steps.
  double step = 0;
  for (std::size_t i = 1; i < s.size(); ++i) step += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
  step = std::sqrt(step / double(s.size() - 1));
  EXPECT_LT(std::abs(s.front() - s.back()), 3 * step);
  // Nothing fades at either end: the notes ring on across the loop point.
  const double whole = rms(s, 0, s.size());
  const std::size_t half = kRate / 2;
  EXPECT_GT(rms(s, s.size() - half, s.size()), whole / 4);
  EXPECT_GT(rms(s, 0, half), whole / 4);

  // The decoder gives back exactly the loop that was written (no encoder delay or padding
  // left in), so the player's wrap from the last frame to the first joins the music as written.
  const Decoded music = decode("news_intro.mp3");
  ASSERT_EQ(music.frames(), s.size());
  const auto at = [&](std::size_t frame) { return double(music.samples[frame * 2]); };
  double decodedStep = 0;
  for (std::size_t i = 1; i < music.frames(); ++i)
    decodedStep = std::max(decodedStep, std::abs(at(i) - at(i - 1)));
  EXPECT_LE(std::abs(at(0) - at(music.frames() - 1)), decodedStep);
  double error = 0;
  for (std::size_t i = 0; i < s.size(); ++i) error += (at(i) - s[i]) * (at(i) - s[i]);
  EXPECT_LT(decibels(std::sqrt(error / double(s.size()))) - decibels(whole), -15.0)
      << "decoded out of step";
}

}  // namespace
}  // namespace asset_test
