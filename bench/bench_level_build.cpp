// Building a play scene for a level whose images are not decoded yet, beside decoding that
// level's 19 pictures with the same decoder (the renderer's own image loading). Prints the
// ratio of the two: what the build costs beyond the decoding it cannot avoid.
//
// Three builds are measured:
// - ColdCache: nothing is decoded at all (the texture cache is emptied first), so the
//   controls and the background are decoded too.
// - AfterLevel: the way the game builds the next level: the previous level's scene is still
//   running (its images and the controls are decoded), everything else is not.
// - UntilDrawn: AfterLevel, and then until every image of the new scene can be drawn (the
//   first frame that shows it), for a toolkit that decodes ahead of the draw.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/log.h"
#include "toolkit/core/scene.h"
#include "toolkit/testing/harness.h"

#include "timing_reporter.h"

namespace {

constexpr tk::Size kFrame{1080, 1920};
constexpr int kLevel = 5;

std::vector<std::string> levelImages(int level) {
  std::vector<std::string> names{tk::format("L%d_bg.png", level)};
  for (int k = 1; k <= 9; ++k)
    names.push_back(tk::format("L%d_puzzle_small_parts_%02d.png", level, k));
  for (int k = 1; k <= 9; ++k)
    names.push_back(tk::format("L%d_puzzle_big_parts_%02d.png", level, k));
  return names;
}

struct BuildBench {
  tk::testing::Harness harness{tk::testing::Harness::Options{.frame = kFrame, .mixer = false}};
  BuildBench() {
    harness.director().view()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                                       tk::ResolutionPolicy::FixedHeight);
  }
  std::unique_ptr<tk::Scene> build(int level) {
    IMG_CHANGE = level;
    return LevelScene1::createScene(harness.director());
  }
  // Visits the scene as a frame would, which needs every image it shows.
  void draw(tk::Scene& scene) {
    tk::Renderer& r = harness.renderer();
    r.beginFrame(harness.director().visibleSize());
    scene.visit(r, tk::Affine{}, 255);
    r.endFrame();
  }
};

void BM_LevelBuildColdCache(benchmark::State& state) {
  BuildBench bench;
  tk::TextureCache& cache = bench.harness.director().textureCache();
  for (auto _ : state) {
    state.PauseTiming();
    cache.clear();
    state.ResumeTiming();
    auto scene = bench.build(kLevel);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelBuildColdCache)->Unit(benchmark::kMillisecond);

void buildAfterLevel(benchmark::State& state, bool untilDrawn) {
  BuildBench bench;
  tk::TextureCache& cache = bench.harness.director().textureCache();
  for (auto _ : state) {
    state.PauseTiming();
    cache.clear();
    auto previous = bench.build(kLevel - 1);
    bench.draw(*previous);
    cache.removeUnusedTextures();  // what the end of the fade into the previous level did
    state.ResumeTiming();
    auto scene = bench.build(kLevel);
    if (untilDrawn) bench.draw(*scene);
    state.PauseTiming();
    scene.reset();
    previous.reset();
    state.ResumeTiming();
  }
}

void BM_LevelBuildAfterLevel(benchmark::State& state) { buildAfterLevel(state, false); }
BENCHMARK(BM_LevelBuildAfterLevel)->Unit(benchmark::kMillisecond);

void BM_LevelBuildUntilDrawn(benchmark::State& state) { buildAfterLevel(state, true); }
BENCHMARK(BM_LevelBuildUntilDrawn)->Unit(benchmark::kMillisecond);

void BM_DecodeLevelPngs(benchmark::State& state) {
  BuildBench bench;
  const std::vector<std::string> names = levelImages(kLevel);
  for (auto _ : state) {
    std::vector<std::shared_ptr<tk::Texture>> textures;
    for (const std::string& name : names)
      textures.push_back(
          bench.harness.renderer().loadImage(bench.harness.director().assets().path(name)));
    benchmark::DoNotOptimize(textures.data());
    state.PauseTiming();
    textures.clear();
    state.ResumeTiming();
  }
  state.counters["images"] = double(names.size());
}
BENCHMARK(BM_DecodeLevelPngs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  benchmark::Initialize(&argc, argv);
  TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name :
       {"BM_LevelBuildColdCache", "BM_LevelBuildAfterLevel", "BM_LevelBuildUntilDrawn"})
    reporter.printRatio((std::string(name + 3) + " / decoding the level's 19 PNGs").c_str(), name,
                        "BM_DecodeLevelPngs", " (limit 1.1)");
  benchmark::Shutdown();
  return 0;
}
