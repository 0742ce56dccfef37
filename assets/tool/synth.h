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
  // Repeats the sound `delay` seconds later at `gain`, `taps` times (a gentle room echo).
  void addEcho(double delay, double gain, int taps);

  // A steep linear-phase low pass: what lies above `stopHz` is gone (below -70 dB), what lies
  // below `passHz` passes unchanged. A cyclic buffer is filtered around its loop point.
  void lowPass(double passHz, double stopHz);
  // Turns the loudest peaks down to `ceiling` with a smooth gain: it falls over `attack`
  // seconds before a peak and recovers over `release` after it. Gives music more loudness for
  // its peak.
  void limit(double ceiling, double attack, double release);
  void scale(double factor);
  double rms() const;
  double peak() const;
  // Fades the last `seconds` out to silence (for sounds that do not loop).
  void fadeOut(double seconds);

  const std::vector<double>& samples() const { return samples_; }

 private:
  void add(long index, double value);
  std::vector<double> samples_;
  bool cyclic_;
};

double fromDecibels(double decibels);

// Musical pitch of a MIDI note number (69 = A4 = 440 Hz).
double noteFrequency(int midiNote);

}  // namespace assets
