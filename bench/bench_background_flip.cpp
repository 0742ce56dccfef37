// What one quick trip to the background and back costs the frame thread: the game's title
// screen with its music playing, a minimise and a restore handed over as the runner hands
// them (the application's own calls and the audio device's), beside one ordinary frame of
// the same screen, drawn as the desktop runner draws it; and the rarer return from a long
// background, which opens the audio device again. Run with SDL_AUDIODRIVER set to the driver to
// measure (scripts/measure-bench uses dummy); prints how many flips cost what one frame costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/GameApplication.h"
#include "app/SharedAssets.h"
#include "immediate_drawing.h"
#include "timing_reporter.h"
#include "toolkit/core/director.h"
#include "toolkit/sdl/input.h"
#include "toolkit/sdl/sdl_audio.h"
#include "toolkit/testing/harness.h"

namespace {

// The title screen of a launched game on a 9:16 phone, its music started.
class TitleScreen {
 public:
  TitleScreen()
      : harness_(tk::testing::Harness::Options{.frame = {1080, 1920}}), drawing_(harness_) {
    app_ = tk::Application::install(std::make_unique<GameApplication>());
    harness_.launch();
    harness_.advance(1.0f);
  }
  tk::testing::Harness& harness() { return harness_; }
  void deliver(tk::sdl::InputEvent::Kind kind) {
    tk::sdl::InputEvent event;
    event.kind = kind;
    tk::sdl::deliver(event, harness_.director(), app_);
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
  if (!title.harness().director().audio().isBackgroundMusicPlaying())
    state.SkipWithError("the music stopped");
}
BENCHMARK(BM_BackgroundFlip)->Unit(benchmark::kMicrosecond);

// The return from a background long enough for the device to have closed: the frame thread
// opens it again, once for each such background.
void BM_ReturnAfterLongBackground(benchmark::State& state) {
  TitleScreen title;
  tk::Director& director = title.harness().director();
  director.setAudio(tk::sdl::makeSdlAudioPlayer(director.assets(), std::chrono::milliseconds(0)));
  director.audio().playBackgroundMusic(SOUND_MUSIC, true);
  for (auto _ : state) {
    state.PauseTiming();
    title.deliver(tk::sdl::InputEvent::Kind::Background);
    while (tk::sdl::audioSnapshot().deviceOpen)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    title.deliver(tk::sdl::InputEvent::Kind::Foreground);
  }
  if (!director.audio().isBackgroundMusicPlaying()) state.SkipWithError("the music stopped");
}
// Each iteration waits for a close first (not timed): a few are enough.
BENCHMARK(BM_ReturnAfterLongBackground)->Unit(benchmark::kMicrosecond)->Iterations(20);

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
