// The look-ahead limiter on the mixed output: it holds the true (inter-sample) peak of what it
// lets through at or below its ceiling with a gain that glides down over the look-ahead before
// a peak and back up after it, and passes the sound sample for sample while nothing comes near
// the ceiling. Plain C++: the player runs it on the audio thread, tests run it on buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tk::sdl {

class Limiter {
 public:
  static constexpr double kCeilingDb = -1.0;  // true peak, dBTP
  static constexpr double kLookaheadSeconds = 0.005;
  static constexpr double kReleaseSeconds = 0.1;  // time constant of the gain's way back up
  static constexpr int kOversampling = 4;         // for the peaks between samples
  static constexpr double kReducedDb = -1.0;      // what activity() counts as turned down

  // For interleaved float frames of `channels` channels at `frequency`; every channel gets
  // the same gain, so the stereo image stays.
  Limiter(int frequency, int channels);

  // Limits `frames` frames in place. What comes out is what went in latencyFrames() earlier.
  // Allocates nothing: safe on the audio thread.
  void process(float* samples, std::size_t frames);

  std::size_t latencyFrames() const { return interpolationHalf_ + lookahead_; }
  int channels() const { return channels_; }

  struct Activity {
    std::uint64_t frames = 0;         // frames let through
    std::uint64_t reducedFrames = 0;  // of them, turned down by more than kReducedDb
    double deepestDb = 0;             // the most the gain went down (0 or below)
  };
  const Activity& activity() const { return activity_; }

 private:
  double peakBetween(std::uint64_t at) const;

  const int channels_;
  const std::size_t lookahead_;           // frames
  const std::size_t interpolationHalf_;   // taps on each side of an interpolated point
  const double threshold_;                // on the oversampled peaks
  const double release_;                  // share of the way back up the gain goes each frame
  std::vector<std::vector<float>> taps_;  // per point between two samples

  // The input, the last `mask_ + 1` frames; what comes out is read from it.
  std::vector<float> delay_;
  std::size_t mask_;
  std::uint64_t written_ = 0;  // frames that went in

  // The gain each frame needs, and the least of it over the look-ahead: a queue of rising
  // needs, oldest first.
  struct Need {
    std::uint64_t frame;
    double gain;
  };
  std::vector<Need> needs_;
  std::size_t needsMask_, needsFront_ = 0, needsCount_ = 0;

  double held_ = 1;  // the look-ahead's least need, released slowly
  // The last lookahead + 1 held gains, averaged: the gain's glide down into a peak.
  std::vector<double> ramp_;
  std::size_t rampAt_ = 0, rampBelowOne_ = 0;
  double rampSum_;

  Activity activity_;
};

}  // namespace tk::sdl
