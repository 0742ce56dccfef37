#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assets {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

SampleBuffer::SampleBuffer(double seconds, bool cyclic)
    : samples_(std::size_t(std::llround(seconds * kSampleRate)), 0.0), cyclic_(cyclic) {}

void SampleBuffer::add(long index, double value) {
  const long n = long(samples_.size());
  if (cyclic_) index = ((index % n) + n) % n;
  if (index >= 0 && index < n) samples_[std::size_t(index)] += value;
}

void SampleBuffer::addNote(double start, double frequency, double gain, const std::vector<Partial>& partials,
                           double attack, double hold, double release, double vibratoDepth) {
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
    if (f >= kSampleRate * 0.45) continue;
    const double w = 2 * kPi * f / kSampleRate;
    voices.push_back({p.gain, std::exp(-1.0 / (p.decay * kSampleRate)), 1, 0, std::cos(w), std::sin(w), 0, f});
  }
  for (long i = 0; i < length; ++i) {
    double envelope = i < attackSamples ? 0.5 - 0.5 * std::cos(kPi * i / attackSamples) : 1.0;
    if (i >= holdSamples) envelope *= 0.5 + 0.5 * std::cos(kPi * (i - holdSamples) / double(length - holdSamples));
    double value = 0;
    if (vibratoDepth == 0) {
      for (Voice& v : voices) {
        value += v.amplitude * v.im;
        const double re = v.re * v.cosStep - v.im * v.sinStep;
        v.im = v.re * v.sinStep + v.im * v.cosStep;
        v.re = re;
        v.amplitude *= v.fall;
      }
      if ((i & 1023) == 1023)
        for (Voice& v : voices) {
          const double norm = std::sqrt(v.re * v.re + v.im * v.im);
          v.re /= norm;
          v.im /= norm;
        }
    } else {
      const double t = double(i) / kSampleRate;
      const double vibrato = 1.0 + vibratoDepth * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.15);
      for (Voice& v : voices) {
        value += v.amplitude * std::sin(v.phase);
        v.phase += 2 * kPi * v.frequency * vibrato / kSampleRate;
        v.amplitude *= v.fall;
      }
    }
    add(first + i, gain * envelope * value);
  }
}

void SampleBuffer::addNoise(double start, double seconds, double gain, double smoothing, unsigned seed) {
  const long first = std::lround(start * kSampleRate);
  const long length = std::lround(seconds * kSampleRate);
  std::uint32_t state = seed * 747796405u + 2891336453u;
  double low = 0, lower = 0;
  for (long i = 0; i < length; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const double white = (state / 4294967295.0) * 2 - 1;
    low += smoothing * (white - low);
    lower += smoothing * (low - lower);
    const double envelope = std::sin(kPi * i / length);
    add(first + i, gain * envelope * envelope * lower);
  }
}

void SampleBuffer::addEcho(double delay, double gain, int taps) {
  const std::vector<double> dry = samples_;
  const long offset = std::lround(delay * kSampleRate);
  double g = gain;
  for (int tap = 1; tap <= taps; ++tap, g *= gain)
    for (std::size_t i = 0; i < dry.size(); ++i) add(long(i) + tap * offset, g * dry[i]);
}

void SampleBuffer::scale(double factor) {
  for (double& s : samples_) s *= factor;
}

double SampleBuffer::rms() const {
  double sum = 0;
  for (double s : samples_) sum += s * s;
  return samples_.empty() ? 0 : std::sqrt(sum / samples_.size());
}

double SampleBuffer::loudestRms(double seconds) const {
  const std::size_t window = std::min(samples_.size(), std::size_t(std::lround(seconds * kSampleRate)));
  if (window == 0) return 0;
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    sum += samples_[i] * samples_[i];
    if (i >= window) sum -= samples_[i - window] * samples_[i - window];
    if (i + 1 >= window) loudest = std::max(loudest, sum);
  }
  return std::sqrt(std::max(0.0, loudest) / window);
}

double SampleBuffer::peak() const {
  double p = 0;
  for (double s : samples_) p = std::max(p, std::abs(s));
  return p;
}

double SampleBuffer::mean() const {
  double sum = 0;
  for (double s : samples_) sum += s;
  return samples_.empty() ? 0 : sum / samples_.size();
}

void SampleBuffer::fadeOut(double seconds) {
  const long n = long(samples_.size());
  const long length = std::min(n, std::lround(seconds * kSampleRate));
  for (long i = 0; i < length; ++i) samples_[std::size_t(n - 1 - i)] *= double(i) / length;
}

double toDecibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-12)); }
double fromDecibels(double decibels) { return std::pow(10.0, decibels / 20); }
double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

}  // namespace assets
