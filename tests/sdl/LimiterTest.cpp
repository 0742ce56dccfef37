// The output limiter driven with a table of signals: silence, tones below and above the
// ceiling, the game's own sounds summed far over it, and a single-sample spike. What comes out
// is measured at 32 times the rate for the peaks between samples, compared sample for sample
// with what went in, and its gain followed from one frame to the next.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/sdl/limiter.h"

namespace {

using tk::sdl::Limiter;

constexpr int kRate = 44100;

double decibels(double v) { return 20 * std::log10(std::max(v, 1e-12)); }

// The true peak, read at 32 points between each two samples by a long windowed sinc: finer
// than the limiter's own detection, so what it misses shows. Only the loud stretches are
// interpolated (a point is never more than the samples around it add up to).
double truePeak(const std::vector<float>& s, double atLeast) {
  constexpr int kPoints = 32, kHalf = 48;
  static const std::vector<std::vector<double>> taps = [] {
    std::vector<std::vector<double>> t(kPoints, std::vector<double>(2 * kHalf));
    for (int p = 1; p < kPoints; ++p)
      for (int k = 0; k < 2 * kHalf; ++k) {
        const double d = kHalf - 1 + double(p) / kPoints - k;  // from the tap to the point
        t[p][k] = std::sin(M_PI * d) / (M_PI * d) * (0.5 + 0.5 * std::cos(M_PI * d / (kHalf + 1)));
      }
    return t;
  }();
  double peak = 0;
  for (float v : s) peak = std::max(peak, double(std::fabs(v)));
  for (std::size_t i = kHalf; i + kHalf < s.size(); ++i) {
    if (std::max(std::fabs(s[i]), std::fabs(s[i + 1])) < atLeast / 2) continue;
    for (int p = 1; p < kPoints; ++p) {
      double v = 0;
      for (int k = 0; k < 2 * kHalf; ++k) v += s[i + 1 - kHalf + std::size_t(k)] * taps[p][k];
      peak = std::max(peak, std::fabs(v));
    }
  }
  return peak;
}

std::vector<float> tone(double seconds, double hz, double peakDb, double phase = 0) {
  std::vector<float> s(std::size_t(seconds * kRate));
  const double a = std::pow(10, peakDb / 20);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = float(a * std::sin(2 * M_PI * hz * double(i) / kRate + phase));
  return s;
}

// The game's files as the mixer decodes them for the device, as one channel.
std::vector<float> decoded(const char* name) {
  std::vector<float> s;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return s;
  if (Mix_OpenAudio(kRate, AUDIO_F32SYS, 2, 1024) == 0) {
    if (Mix_Chunk* chunk = Mix_LoadWAV((std::string(NINEPIECE_ASSET_DIR) + "/" + name).c_str())) {
      const auto* f = reinterpret_cast<const float*>(chunk->abuf);
      for (std::size_t i = 0; i + 1 < chunk->alen / sizeof(float); i += 2) s.push_back(f[i]);
      Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return s;
}

void addAt(std::vector<float>& to, const std::vector<float>& sound, double seconds, double gain) {
  const std::size_t from = std::size_t(seconds * kRate);
  if (to.size() < from + sound.size()) to.resize(from + sound.size(), 0.0f);
  for (std::size_t i = 0; i < sound.size(); ++i) to[from + i] += float(sound[i] * gain);
}

// Everything the game can sound at once, as timed on the last piece: the music, the bell, a
// second finger on the pause control (its tap twice), the fanfare 0.9 s later with a popup
// button's tap in it; then all of it 6 dB louder still.
std::vector<float> effectsTogether() {
  const std::vector<float> music = decoded("news_intro.mp3"), tap = decoded("Button Tap.wav"),
                           bell = decoded("Bell.mp3"), fanfare = decoded("level_complete.mp3");
  std::vector<float> sum(std::min<std::size_t>(music.size(), 4 * kRate));
  std::copy_n(music.begin(), sum.size(), sum.begin());
  addAt(sum, bell, 0.2, 1);
  addAt(sum, tap, 0.25, 2);
  addAt(sum, fanfare, 1.1, 1);
  addAt(sum, tap, 2.2, 1);
  for (float& v : sum) v *= 2;
  return sum;
}

struct Signal {
  const char* name;
  std::function<std::vector<float>()> make;
  bool overCeiling;  // its true peak is: the limiter must act
};

void PrintTo(const Signal& s, std::ostream* out) { *out << s.name; }

// The signal on the left channel; on the right a small steady level that never comes near the
// ceiling, so that the right channel shows the gain the limiter applies to both, frame by frame.
constexpr float kProbe = 1.0f / 16;

class LimiterSignals : public ::testing::TestWithParam<Signal> {};

TEST_P(LimiterSignals, HoldsTheCeilingPassesTheRestUntouchedAndGlides) {
  const std::vector<float> in = GetParam().make();
  ASSERT_GT(in.size(), std::size_t(kRate / 2));
  const double ceiling = std::pow(10, Limiter::kCeilingDb / 20);
  ASSERT_EQ(truePeak(in, ceiling) > ceiling, GetParam().overCeiling);

  Limiter limiter(kRate, 2);
  const std::size_t latency = limiter.latencyFrames();
  EXPECT_NEAR(double(latency) / kRate, Limiter::kLookaheadSeconds, 0.001);
  // What went in, then the latency's worth of silence to bring the last of it out.
  std::vector<float> io;
  for (float v : in) io.insert(io.end(), {v, kProbe});
  io.resize(2 * (in.size() + latency), 0.0f);
  // In buffers of uneven sizes: the limiter keeps its place across them.
  const std::size_t sizes[] = {2048, 1, 333, 4096, 7};
  for (std::size_t at = 0, n = 0; at < io.size() / 2; ++n) {
    const std::size_t frames = std::min(sizes[n % 5], io.size() / 2 - at);
    limiter.process(io.data() + 2 * at, frames);
    at += frames;
  }
  std::vector<float> out, gain;
  for (std::size_t f = latency; f < io.size() / 2; ++f) {
    out.push_back(io[2 * f]);
    gain.push_back(io[2 * f + 1] / kProbe);
  }

  EXPECT_LE(decibels(truePeak(out, ceiling)), Limiter::kCeilingDb) << "over the ceiling";
  double steepest = 0;
  for (std::size_t i = 1; i < gain.size(); ++i)
    steepest = std::max(steepest, double(std::fabs(gain[i] - gain[i - 1])));
  // The gain falls over the whole look-ahead at the steepest: no step, no click.
  EXPECT_LE(steepest, 1 / (Limiter::kLookaheadSeconds * kRate)) << "the gain jumps";
  EXPECT_LE(*std::max_element(gain.begin(), gain.end()), 1.0f);

  const Limiter::Activity& a = limiter.activity();
  EXPECT_EQ(a.frames, io.size() / 2);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < in.size(); ++i) changed += out[i] != in[i];
  if (!GetParam().overCeiling) {
    EXPECT_EQ(changed, 0u) << "a sound below the ceiling is not passed sample for sample";
    EXPECT_EQ(a.deepestDb, 0.0);
  } else {
    EXPECT_GT(changed, 0u);
    EXPECT_LT(a.deepestDb, 0.0);
    // No more than it takes: what comes out reaches the ceiling within half a decibel.
    EXPECT_GT(decibels(truePeak(out, ceiling)), Limiter::kCeilingDb - 0.5) << "turned down too far";
    // The last half second of the input is quiet: by then the gain is back at exactly 1.
    const std::size_t tail = in.size() - kRate / 2;
    EXPECT_TRUE(
        std::equal(in.begin() + std::ptrdiff_t(tail), in.end(), out.begin() + std::ptrdiff_t(tail)))
        << "the sound is not untouched again after the release";
  }
}

// Then quiet for a second, so that the gain has come back up by the last half of it.
std::vector<float> thenQuiet(std::vector<float> s) {
  const std::vector<float> quiet = tone(1, 440, -30);
  s.insert(s.end(), quiet.begin(), quiet.end());
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LimiterSignals,
    ::testing::Values(
        Signal{"silence", [] { return std::vector<float>(kRate, 0.0f); }, false},
        Signal{"a 1 kHz tone 1.5 dB under the ceiling",
               [] { return tone(1, 1000, Limiter::kCeilingDb - 1.5); }, false},
        Signal{"a 1 kHz tone 6 dB over the ceiling",
               [] { return thenQuiet(tone(1, 1000, Limiter::kCeilingDb + 6)); }, true},
        // A quarter of the rate, 45 degrees off: every sample 3 dB under the tone's peak, which
        // falls between them; the samples alone stay under the ceiling.
        Signal{"a tone whose peaks all fall between samples",
               [] { return thenQuiet(tone(1, kRate / 4.0, Limiter::kCeilingDb + 2, M_PI / 4)); },
               true},
        // Between the limiter's own points too: the worst its detection can read.
        Signal{"a tone whose peaks fall between the oversampled points",
               [] {
                 return thenQuiet(
                     tone(1, kRate / 4.0, Limiter::kCeilingDb + 2, M_PI / 4 + M_PI / 16));
               },
               true},
        Signal{"the game's sounds together, turned up", [] { return thenQuiet(effectsTogether()); },
               true},
        Signal{"a single-sample spike over a quiet tone",
               [] {
                 std::vector<float> s = tone(1.5, 440, -30);
                 s[kRate / 4] = 2.0f;
                 return s;
               },
               true}),
    [](const auto& info) {
      std::string name;
      for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
