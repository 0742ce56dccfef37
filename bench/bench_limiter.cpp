// The output limiter's cost on the audio thread: one device buffer (2048 stereo frames, 46 ms
// of sound) through it, for a mix that passes untouched and for one it turns down. Set the
// time beside the buffer's own 46 ms: 0.5 ms would be 1 % of a core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/sdl/limiter.h"

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kFrames = 2048;

void limitBuffers(benchmark::State& state) {
  const double peak = std::pow(10, double(state.range(0)) / 20);
  tk::sdl::Limiter limiter(kRate, 2);
  std::vector<float> tone(2 * kFrames * 16);
  for (std::size_t i = 0; i < tone.size() / 2; ++i)
    tone[2 * i] = tone[2 * i + 1] = float(peak * std::sin(2 * M_PI * 660.0 * double(i) / kRate));
  std::vector<float> buffer(2 * kFrames);
  std::size_t at = 0;
  for (auto _ : state) {
    std::copy_n(tone.begin() + std::ptrdiff_t(at), buffer.size(), buffer.begin());
    at = (at + buffer.size()) % tone.size();
    limiter.process(buffer.data(), kFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
}
// Peaks at -12 dBFS (passed untouched) and at +6 dBFS (turned down all the time).
BENCHMARK(limitBuffers)->Arg(-12)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
