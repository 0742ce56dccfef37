// What one quick trip to the background and back costs the frame thread: the game's title
// screen with its music playing, a minimise and a restore handed over as the runner hands
// them (the application's own calls and the audio device's), beside one ordinary frame of
// the same screen, drawn as the desktop runner draws it. Run with SDL_AUDIODRIVER set to the driver to measure (scripts/measure-bench
// uses dummy); prints how many flips cost what one frame costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/GameApplication.h"
#include "immediate_drawing.h"
#include "timing_reporter.h"
#include "toolkit/director.h"
#include "toolkit/sdl/input.h"
#include "toolkit/testing/harness.h"

namespace {

// The title screen of a launched game on a 9:16 phone, its music started.
class TitleScreen {
 public:
  TitleScreen() : harness_(tk::testing::Harness::Options{.frame = {1080, 1920}}), drawing_(harness_) {
    app_ = std::make_unique<GameApplication>().release();  // the registry owns it
    harness_.launch();
    harness_.advance(1.0f);
  }
  tk::testing::Harness& harness() { return harness_; }
  void deliver(tk::sdl::InputEvent::Kind kind) {
    tk::sdl::InputEvent event;
    event.kind = kind;
    tk::sdl::deliver(event, tk::Director::instance(), app_);
  }

 private:
  tk::testing::Harness harness_;
  ImmediateDrawing drawing_;
  tk::Application* app_ = nullptr;
};

void BM_TitleFrame(benchmark::State& state) {
  TitleScreen title;
  for (auto _ : state) title.harness().step();
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// Minimise and restore back to back, as 200 quick flips in a row hand them over.
void BM_BackgroundFlip(benchmark::State& state) {
  TitleScreen title;
  for (auto _ : state) {
    title.deliver(tk::sdl::InputEvent::Kind::Background);
    title.deliver(tk::sdl::InputEvent::Kind::Foreground);
  }
  if (!tk::Director::instance().audio().isBackgroundMusicPlaying()) state.SkipWithError("the music stopped");
}
BENCHMARK(BM_BackgroundFlip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Above 1, a quick trip to the background costs the frame thread less than one frame.
  reporter.printRatio("title frame / background flip", "BM_TitleFrame", "BM_BackgroundFlip");
  benchmark::Shutdown();
  return 0;
}
