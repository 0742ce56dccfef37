// One frame of a scene (update + draw) through the toolkit and the SDL software renderer,
// drawn as the desktop runner draws it, beside drawing the same textures at the same places
// with plain SDL calls. Prints two ratios against the plain whole frame: the toolkit's frame
// forced to redraw everything (its own cost per frame), and the frame as the toolkit draws it,
// redrawing only the parts that changed (here the pulsing pieces).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/actions.h"
#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/testing/harness.h"

#if NINEPIECE_BENCH_TITLE
#include "app/GameApplication.h"
#endif

#include "immediate_drawing.h"
#include "timing_reporter.h"

namespace {

constexpr tk::Size kFrame{1080, 1920};  // a 9:16 phone
constexpr float kDesignHeight = 1024;

// One sprite of the bench scene: an image, its centre and its size in design points.
struct BenchSprite {
  std::string image;
  tk::Vec2 centre;
  tk::Size size;
};

// Pictures made for the bench, in a folder of their own.
class BenchImages {
 public:
  BenchImages() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ninepiece-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    write("background.png", 576, 1024, {90, 170, 230, 255});
    write("piece.png", 128, 128, {240, 180, 40, 200});
    write("button.png", 256, 128, {60, 200, 90, 255});
  }
  ~BenchImages() { std::filesystem::remove_all(dir_); }
  std::string root() const { return dir_.string(); }

 private:
  void write(const std::string& name, int w, int h, SDL_Color c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    IMG_SavePNG(s, (dir_ / name).c_str());
    SDL_FreeSurface(s);
  }
  std::filesystem::path dir_;
};

// The scene both sides draw: a full-screen background, a tray of nine pieces, a board of
// nine more, and two buttons (about what the play scene shows).
std::vector<BenchSprite> benchSprites() {
  std::vector<BenchSprite> sprites{{"background.png", {288, 512}, {576, 1024}}};
  for (int i = 0; i < 18; ++i) {
    const float x = 80 + (i % 3) * 140.0f, y = (i < 9 ? 900 : 300) - (i % 9 / 3) * 140.0f;
    sprites.push_back({"piece.png", {x, y}, {128, 128}});
  }
  sprites.push_back({"button.png", {150, 60}, {256, 128}});
  sprites.push_back({"button.png", {430, 60}, {256, 128}});
  return sprites;
}

// The toolkit's scene for the bench. To measure a real screen instead, return its
// createScene() here (the harness has set the view and the asset root).
std::unique_ptr<tk::Scene> buildBenchScene(tk::Director& director) {
  auto scene = tk::Scene::create(director);
  int n = 0;
  for (const BenchSprite& item : benchSprites()) {
    auto* sprite = scene->addChild(tk::Sprite::create(director, item.image));
    sprite->setPosition(item.centre);
    // The pieces pulse, so every frame has actions to advance.
    if (item.image == "piece.png" && n++ % 2 == 0)
      sprite->runAction(tk::RepeatForever::create(
          tk::Sequence::create(tk::ScaleTo::create(1.0f, 0.9f), tk::ScaleTo::create(1.0f, 1.0f))));
  }
  return scene;
}

// Frames of the bench scene through the toolkit; `whole` forces every one to be drawn whole.
void toolkitFrames(benchmark::State& state, bool whole) {
  BenchImages images;
  tk::testing::Harness harness(
      tk::testing::Harness::Options{.frame = kFrame, .assetRoot = images.root(), .mixer = false});
  ImmediateDrawing drawing(harness);
  harness.director().view()->setDesignResolutionSize(768, kDesignHeight,
                                                     tk::ResolutionPolicy::FixedHeight);
  harness.director().runWithScene(buildBenchScene(harness.director()));
  harness.step();  // decodes the textures
  double redrawn = 0;
  for (auto _ : state) {
    if (whole) drawing.renderer().requestFullRedraw();
    harness.step(1.0f / 60);  // drawn and presented as the frame ends
    redrawn += drawing.redrawnShare();
  }
  state.counters["sprites"] = double(benchSprites().size());
  state.counters["redrawn"] = redrawn / double(state.iterations());
}

void BM_ToolkitFrameWhole(benchmark::State& state) { toolkitFrames(state, true); }
BENCHMARK(BM_ToolkitFrameWhole)->Unit(benchmark::kMicrosecond);

void BM_ToolkitFrame(benchmark::State& state) { toolkitFrames(state, false); }
BENCHMARK(BM_ToolkitFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainSdlFrame(benchmark::State& state) {
  BenchImages images;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, int(kFrame.width), int(kFrame.height),
                                                        32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  std::map<std::string, SDL_Texture*> textures;
  const float s = kFrame.height / kDesignHeight;
  struct Draw {
    SDL_Texture* texture;
    SDL_FRect dest;
  };
  std::vector<Draw> draws;
  for (const BenchSprite& item : benchSprites()) {
    SDL_Texture*& t = textures[item.image];
    if (!t) {
      SDL_Surface* img = IMG_Load((images.root() + "/" + item.image).c_str());
      t = SDL_CreateTextureFromSurface(renderer, img);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(img);
    }
    draws.push_back({t,
                     {(item.centre.x - item.size.width / 2) * s,
                      (kDesignHeight - item.centre.y - item.size.height / 2) * s,
                      item.size.width * s, item.size.height * s}});
  }
  auto picture = std::make_unique<PlainPicture>(renderer);
  for (auto _ : state) {
    picture->begin();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (const Draw& d : draws) {
      SDL_SetTextureColorMod(d.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(d.texture, 255);
      SDL_RenderCopyF(renderer, d.texture, nullptr, &d.dest);
    }
    picture->show();
  }
  picture.reset();
  for (auto& [name, t] : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMicrosecond);

#if NINEPIECE_BENCH_TITLE
// The game's title screen (particles, the bouncing title, the pulsing button), launched the
// way the platform launches the game, from the build's assets, drawn as the runner draws it.
void BM_TitleScreenFrame(benchmark::State& state) {
  tk::testing::Harness harness(tk::testing::Harness::Options{.frame = kFrame, .mixer = false});
  ImmediateDrawing drawing(harness);
  tk::Application::install(std::make_unique<GameApplication>());  // the harness ends it
  harness.launch();
  harness.advance(3.0f);  // past the title's drop, particles flowing
  double redrawn = 0;
  for (auto _ : state) {
    harness.step(1.0f / 60);
    redrawn += drawing.redrawnShare();
  }
  state.counters["redrawn"] = redrawn / double(state.iterations());
}
BENCHMARK(BM_TitleScreenFrame)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  benchmark::Initialize(&argc, argv);
  TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("toolkit frame drawn whole (forced) / plain SDL whole frame",
                      "BM_ToolkitFrameWhole", "BM_PlainSdlFrame", " (limit 1.2)");
  reporter.printRatio("toolkit frame as it draws it (changed parts only) / plain SDL whole frame",
                      "BM_ToolkitFrame", "BM_PlainSdlFrame");
  benchmark::Shutdown();
  return 0;
}
