/*
 * Builds mono sound by adding notes into one buffer of doubles, then reshaping that buffer in
 * place with echo, low pass, limiter, gain and fade. Notes and echoes both go through `add`, which
 * wraps or drops an index past the end. The other steps work on whatever the buffer holds when
 * they are called, so their order matters: notes added after `limit` can rise above its ceiling
 * again.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace assets {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

SampleBuffer::SampleBuffer(double seconds, bool cyclic)
    : samples_(std::size_t(std::llround(seconds * kSampleRate)), 0.0), cyclic_(cyclic) {}

void SampleBuffer::add(long index, double value) {
  const long n = long(samples_.size());
  // A C++ remainder keeps the sign of the dividend, hence the second modulo: with n = 10, index -3
  // stays -3, becomes 7 and remains 7.
  if (cyclic_) index = ((index % n) + n) % n;
  if (index >= 0 && index < n) samples_[std::size_t(index)] += value;
}

void SampleBuffer::addNote(double start, double frequency, double gain,
                           const std::vector<Partial>& partials, double attack, double hold,
                           double release, double vibratoDepth) {
  const long first = std::lround(start * kSampleRate);
  const long length = std::lround((hold + release) * kSampleRate);
  const long attackSamples = std::max(1L, std::lround(attack * kSampleRate));
  const long holdSamples = std::lround(hold * kSampleRate);
  // Each partial is a decaying phasor turned by a fixed rotation every sample; with vibrato
  // the rotation changes, so those notes take the slower sine path.
  struct Voice {
    double amplitude, fall, re, im, cosStep, sinStep, phase, frequency;
  };
  std::vector<Voice> voices;
  for (const Partial& p : partials) {
    const double f = frequency * p.ratio;
    // Partials from 19845 Hz up are skipped, as any above half the sample rate (22050 Hz) would
    // fold back as false lower tones.
    if (f >= kSampleRate * 0.45) continue;
    const double w = 2 * kPi * f / kSampleRate;
    // The phasor starts at 1 + 0i, so its imaginary part, the one that is heard, starts at zero.
    // Multiplying by `fall` for decay * kSampleRate samples leaves 1/e of the amplitude.
    voices.push_back(
        {p.gain, std::exp(-1.0 / (p.decay * kSampleRate)), 1, 0, std::cos(w), std::sin(w), 0, f});
  }
  for (long i = 0; i < length; ++i) {
    double envelope = i < attackSamples ? 0.5 - 0.5 * std::cos(kPi * i / attackSamples) : 1.0;
    // Multiplies the attack instead of replacing it, so a hold shorter than the attack causes no
    // jump. The divisor is positive here, because i < length.
    if (i >= holdSamples)
      envelope *= 0.5 + 0.5 * std::cos(kPi * (i - holdSamples) / double(length - holdSamples));
    double value = 0;
    if (vibratoDepth == 0) {
      for (Voice& v : voices) {
        value += v.amplitude * v.im;
        const double re = v.re * v.cosStep - v.im * v.sinStep;
        v.im = v.re * v.sinStep + v.im * v.cosStep;
        v.re = re;
        v.amplitude *= v.fall;
      }
      // Rounding slowly moves the phasor's length away from 1, which would change the loudness, so
      // it is reset every 1024 samples.
      if ((i & 1023) == 1023)
        for (Voice& v : voices) {
          const double norm = std::sqrt(v.re * v.re + v.im * v.im);
          v.re /= norm;
          v.im /= norm;
        }
    } else {
      const double t = double(i) / kSampleRate;
      const double vibrato =
          1.0 + vibratoDepth * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.15);
      for (Voice& v : voices) {
        value += v.amplitude * std::sin(v.phase);
        v.phase += 2 * kPi * v.frequency * vibrato / kSampleRate;
        v.amplitude *= v.fall;
      }
    }
    add(first + i, gain * envelope * value);
  }
}

void SampleBuffer::addEcho(double delay, double gain, int taps) {
  // Taps read this copy, so no echo is echoed again; a gain of 0.5 gives taps at 0.5, 0.25, 0.125.
  const std::vector<double> dry = samples_;
  const long offset = std::lround(delay * kSampleRate);
  double g = gain;
  for (int tap = 1; tap <= taps; ++tap, g *= gain)
    for (std::size_t i = 0; i < dry.size(); ++i) add(long(i) + tap * offset, g * dry[i]);
}

void SampleBuffer::lowPass(double passHz, double stopHz) {
  // A windowed sinc with its cut in the middle of the transition; the Blackman window gives
  // about 74 dB of stop band over a transition of 5.5 / taps of the sample rate.
  const double cut = (passHz + stopHz) / 2 / kSampleRate;
  // A narrower transition needs a longer kernel: 10000 to 12000 Hz gives half = 61, so 123 taps
  // for each sample.
  const long half = long(std::ceil(5.5 * kSampleRate / (stopHz - passHz) / 2));
  std::vector<double> kernel(std::size_t(2 * half + 1));
  double sum = 0;
  for (long k = -half; k <= half; ++k) {
    const double sinc = k == 0 ? 2 * cut : std::sin(2 * kPi * cut * double(k)) / (kPi * double(k));
    const double x = double(k + half) / double(2 * half);
    const double window = 0.42 - 0.5 * std::cos(2 * kPi * x) + 0.08 * std::cos(4 * kPi * x);
    kernel[std::size_t(k + half)] = sinc * window;
    sum += sinc * window;
  }
  // Makes the weights sum to 1, so a constant signal keeps its level.
  for (double& k : kernel) k /= sum;
  const std::vector<double> dry = samples_;
  const long n = long(dry.size());
  for (long i = 0; i < n; ++i) {
    double value = 0;
    for (long k = -half; k <= half; ++k) {
      long j = i - k;
      if (cyclic_)
        j = ((j % n) + n) % n;
      else if (j < 0 || j >= n)
        continue;
      value += kernel[std::size_t(k + half)] * dry[std::size_t(j)];
    }
    samples_[std::size_t(i)] = value;
  }
}

void SampleBuffer::limit(double ceiling, double attack, double release) {
  const long n = long(samples_.size());
  if (n == 0) return;
  std::vector<double> gain(samples_.size());
  for (long i = 0; i < n; ++i)
    gain[std::size_t(i)] =
        std::min(1.0, ceiling / std::max(std::abs(samples_[std::size_t(i)]), 1e-12));
  // A cyclic buffer goes round twice, so that the gain is settled where the loop joins.
  const long laps = cyclic_ ? 2 : 1;
  const double fall = 1.0 / std::max(1.0, attack * kSampleRate);
  const double rise = 1 - std::exp(-1.0 / (release * kSampleRate));
  double g = 1;
  // Going backwards, the gain may rise by at most `fall` per sample, which in playing order is a
  // straight ramp down to each peak. An attack of 0.01 s gives steps of 1/441.
  for (long i = laps * n - 1; i >= 0; --i) {  // ramps down ahead of each peak
    double& at = gain[std::size_t(i % n)];
    g = std::min(at, g + fall);
    at = g;
  }
  g = 1;
  // Taking the minimum with the first pass means the recovery can only lower the gain, so the
  // ceiling still holds.
  for (long i = 0; i < laps * n; ++i) {  // and recovers slowly after it
    double& at = gain[std::size_t(i % n)];
    g = std::min(at, g + (1 - g) * rise);
    at = g;
  }
  for (long i = 0; i < n; ++i) samples_[std::size_t(i)] *= gain[std::size_t(i)];
}

void SampleBuffer::scale(double factor) {
  for (double& s : samples_) s *= factor;
}

double SampleBuffer::rms() const {
  double sum = 0;
  for (double s : samples_) sum += s * s;
  return samples_.empty() ? 0 : std::sqrt(sum / samples_.size());
}

double SampleBuffer::peak() const {
  double p = 0;
  for (double s : samples_) p = std::max(p, std::abs(s));
  return p;
}

void SampleBuffer::fadeOut(double seconds) {
  const long n = long(samples_.size());
  const long length = std::min(n, std::lround(seconds * kSampleRate));
  // Counts back from the end: i = 0 silences the last sample. With length 0 the loop never
  // divides.
  for (long i = 0; i < length; ++i) samples_[std::size_t(n - 1 - i)] *= double(i) / length;
}

double fromDecibels(double decibels) { return std::pow(10.0, decibels / 20); }
double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

}  // namespace assets
