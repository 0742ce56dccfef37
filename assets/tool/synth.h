// A tiny additive synthesiser: struck and plucked voices written into a mono sample buffer.
// A buffer can be cyclic, so that note tails running past the end wrap to the start and the
// sound loops without a seam.
#pragma once

#include <vector>

namespace assets {

inline constexpr int kSampleRate = 44100;

struct Partial {
  double ratio;  // frequency relative to the note
  double gain;
  double decay;  // seconds for the partial to fall to 1/e
};

class SampleBuffer {
 public:
  SampleBuffer(double seconds, bool cyclic);

  // Adds one note: the partials start together after an attack ramp and die away on their
  // own decays; after `hold` seconds the note is faded out over `release` seconds.
  void addNote(double start, double frequency, double gain, const std::vector<Partial>& partials,
               double attack, double hold, double release, double vibratoDepth = 0);
  // A short noise burst through a one-pole low pass, for the attack of a tap.
  void addNoise(double start, double seconds, double gain, double smoothing, unsigned seed);
  // Repeats the sound `delay` seconds later at `gain`, `taps` times (a gentle room echo).
  void addEcho(double delay, double gain, int taps);

  void scale(double factor);
  double rms() const;
  // RMS of the loudest stretch of `seconds` (the whole sound if it is shorter): how loud a
  // short effect sounds.
  double loudestRms(double seconds) const;
  double peak() const;
  double mean() const;
  // Fades the last `seconds` out to silence (for sounds that do not loop).
  void fadeOut(double seconds);

  const std::vector<double>& samples() const { return samples_; }

 private:
  void add(long index, double value);
  std::vector<double> samples_;
  bool cyclic_;
};

double toDecibels(double amplitude);
double fromDecibels(double decibels);

// Musical pitch of a MIDI note number (69 = A4 = 440 Hz).
double noteFrequency(int midiNote);

}  // namespace assets
