#include "toolkit/sdl/limiter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tk::sdl {
namespace {

// The oversampled peaks can read a little under the true peak when it falls between two of
// the points (0.17 dB for a steady tone at a quarter of the rate, more only above it, where
// the game's sounds have nothing): the gain aims that much lower.
constexpr double kDetectionMarginDb = 0.2;
constexpr std::size_t kInterpolationHalf = 8;  // 16 taps a point
constexpr double kKaiserBeta = 6;
// The gain's way back up aims this far past what the look-ahead allows and stops there, so that
// it arrives in a few time constants instead of creeping up for ever: after that the sound
// passes untouched again.
constexpr double kReleasePast = 0.01;

double fromDecibels(double db) { return std::pow(10.0, db / 20); }

// The modified Bessel function I0, by its series (enough terms for the window's range).
double besselI0(double x) {
  double sum = 1, term = 1;
  for (int k = 1; k < 30; ++k) {
    term *= (x / 2) / k;
    sum += term * term;
  }
  return sum;
}

std::size_t powerOfTwoAtLeast(std::size_t n) {
  std::size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

}  // namespace

Limiter::Limiter(int frequency, int channels)
    : channels_(std::max(1, channels)),
      lookahead_(std::size_t(std::max(1L, std::lround(kLookaheadSeconds * frequency)))),
      interpolationHalf_(kInterpolationHalf),
      threshold_(fromDecibels(kCeilingDb - kDetectionMarginDb)),
      release_(1 - std::exp(-1 / (kReleaseSeconds * frequency))) {
  // Windowed sinc interpolation at each point between two samples, from the 2 * half samples
  // around it; each set of taps sums to 1, so a steady level reads as itself.
  const double half = double(interpolationHalf_);
  for (int point = 1; point < kOversampling; ++point) {
    std::vector<float> taps(2 * interpolationHalf_);
    double sum = 0;
    std::vector<double> exact(taps.size());
    for (std::size_t k = 0; k < taps.size(); ++k) {
      const double t = half - 1 + double(point) / kOversampling - double(k);
      const double sinc = std::sin(M_PI * t) / (M_PI * t);
      const double r = t / half;
      exact[k] = sinc * besselI0(kKaiserBeta * std::sqrt(1 - r * r)) / besselI0(kKaiserBeta);
      sum += exact[k];
    }
    for (std::size_t k = 0; k < taps.size(); ++k) taps[k] = float(exact[k] / sum);
    taps_.push_back(std::move(taps));
  }
  const std::size_t ring = powerOfTwoAtLeast(latencyFrames() + 1);
  delay_.assign(ring * std::size_t(channels_), 0.0f);
  mask_ = ring - 1;
  written_ = ring;  // what came before the first frame reads as silence
  needs_.resize(powerOfTwoAtLeast(lookahead_ + 3));  // the window, and the newest before
                                                     // the oldest leaves
  needsMask_ = needs_.size() - 1;
  ramp_.assign(lookahead_ + 1, 1.0);
  rampSum_ = double(ramp_.size());
}

// The highest magnitude, over the channels, of the sample `at` and of the points between it
// and the next one.
double Limiter::peakBetween(std::uint64_t at) const {
  const std::uint64_t first = at + 1 - interpolationHalf_;
  double peak = 0;
  for (int c = 0; c < channels_; ++c) {
    auto sample = [&](std::uint64_t frame) {
      return delay_[std::size_t(frame & mask_) * std::size_t(channels_) + std::size_t(c)];
    };
    peak = std::max(peak, double(std::fabs(sample(at))));
    for (const std::vector<float>& taps : taps_) {
      float v = 0;
      for (std::size_t k = 0; k < taps.size(); ++k) v += taps[k] * sample(first + k);
      peak = std::max(peak, double(std::fabs(v)));
    }
  }
  return peak;
}

void Limiter::process(float* samples, std::size_t frames) {
  const std::size_t channels = std::size_t(channels_);
  const std::size_t window = lookahead_ + 2;  // needs that the gain of one frame must meet
  const double reduced = fromDecibels(kReducedDb);
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * channels;
    const std::uint64_t in = written_++;
    std::copy(frame, frame + channels,
              delay_.begin() + std::ptrdiff_t(std::size_t(in & mask_) * channels));

    // The stretch that starts interpolationHalf_ frames back now has all its neighbours.
    const std::uint64_t at = in - interpolationHalf_;
    const double peak = peakBetween(at);
    const double need = peak > threshold_ ? threshold_ / peak : 1.0;
    while (needsCount_ > 0 && needs_[(needsFront_ + needsCount_ - 1) & needsMask_].gain >= need)
      --needsCount_;
    needs_[(needsFront_ + needsCount_++) & needsMask_] = {at, need};
    while (needs_[needsFront_].frame + window <= at) {
      needsFront_ = (needsFront_ + 1) & needsMask_;
      --needsCount_;
    }
    const double least = needs_[needsFront_].gain;

    // Down at once to what the look-ahead needs, back up slowly.
    held_ = std::min(least, held_ + (least + kReleasePast - held_) * release_);

    // The average of the last lookahead + 1 held gains: it glides down over the look-ahead and
    // is at or below every need of the frame that comes out, and of the stretch before it.
    const double old = std::exchange(ramp_[rampAt_], held_);
    rampAt_ = rampAt_ + 1 == ramp_.size() ? 0 : rampAt_ + 1;
    if (old < 1.0) --rampBelowOne_;
    if (held_ < 1.0) ++rampBelowOne_;
    rampSum_ += held_ - old;
    double gain = 1.0;
    if (rampBelowOne_ == 0)
      rampSum_ = double(ramp_.size());  // exact again, whatever rounding gathered
    else
      gain = std::min(1.0, rampSum_ / double(ramp_.size()));

    const float* out = &delay_[std::size_t((in - latencyFrames()) & mask_) * channels];
    if (gain == 1.0)
      std::copy(out, out + channels, frame);
    else
      for (std::size_t c = 0; c < channels; ++c) frame[c] = float(out[c] * gain);

    ++activity_.frames;
    if (gain < reduced) ++activity_.reducedFrames;
    if (gain < 1.0) activity_.deepestDb = std::min(activity_.deepestDb, 20 * std::log10(gain));
  }
}

}  // namespace tk::sdl
