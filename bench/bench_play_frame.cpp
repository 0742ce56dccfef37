// One play-scene frame while a piece is dragged (the touch move, the scheduler, the actions
// and the draw of every node) through SDL's software renderer, drawn as the desktop runner
// draws it, beside drawing the very same textures at the same places with plain SDL calls on
// the same renderer. Two ratios against that plain whole frame: the toolkit's frame forced to
// redraw everything (the toolkit's own cost per frame, limit 1.2), and the frame as the game
// now draws it, redrawing only what the drag changed.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sdl/sdl_texture.h"
#include "toolkit/testing/harness.h"

#include "immediate_drawing.h"
#include "timing_reporter.h"

namespace {

constexpr tk::Size kFrame{1080, 1920};  // a 9:16 phone
constexpr int kLevel = 5;

// One textured rectangle as SDL draws it: output pixels, origin top left.
struct PlainDraw {
  SDL_Texture* texture;  // null: a fill of the whole frame
  SDL_FRect dest;
  double rotation;
  tk::Color4B tint;
  SDL_BlendMode blend;
};

// Passes every call on to the harness's renderer and notes each draw in output pixels, so
// that the plain side can repeat exactly what the toolkit drew.
class CapturingRenderer : public tk::Renderer {
 public:
  explicit CapturingRenderer(tk::sdl::SdlRenderer& inner) : inner_(inner) {}
  std::vector<PlainDraw> draws;

  std::shared_ptr<tk::Texture> loadImage(const std::string& path) override {
    return inner_.loadImage(path);
  }
  std::shared_ptr<tk::Texture> renderText(const std::string& text, const std::string& font,
                                          float size, tk::Color3B color) override {
    return inner_.renderText(text, font, size, color);
  }
  void beginFrame(tk::Size visible) override {
    visible_ = visible;
    draws.clear();
    inner_.beginFrame(visible);
  }
  void drawTexture(const tk::Texture& texture, const tk::Rect& dest, float rotation,
                   tk::Color4B tint, tk::BlendMode blend) override {
    inner_.drawTexture(texture, dest, rotation, tint, blend);
    auto* own = dynamic_cast<const tk::sdl::SdlTexture*>(&texture);
    if (!own || !own->handle() || tint.a == 0) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(inner_.handle(), &w, &h);
    const float s = float(h) / visible_.height;
    draws.push_back({own->handle(),
                     {dest.minX() * s, (visible_.height - dest.maxY()) * s, dest.size.width * s,
                      dest.size.height * s},
                     rotation,
                     tint,
                     blend == tk::BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND});
  }
  void fillFrame(tk::Color4B color) override {
    inner_.fillFrame(color);
    draws.push_back({nullptr, {}, 0, color, SDL_BLENDMODE_BLEND});
  }
  void endFrame() override { inner_.endFrame(); }

 private:
  tk::sdl::SdlRenderer& inner_;
  tk::Size visible_;
};

// A play scene of one level with piece 1 picked up, ready to be carried around the tray.
class DraggingPlayScene {
 public:
  DraggingPlayScene()
      : harness_(tk::testing::Harness::Options{.frame = kFrame, .mixer = false}),
        drawing_(harness_) {
    harness_.director().view()->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT,
                                                        tk::ResolutionPolicy::FixedHeight);
    start();
    // The level's images are decoded ahead and made into textures over the first frames;
    // the measured frames are the ones after that.
    for (int i = 0; i < 10; ++i) frame();
  }

  // The next point of a loop over the tray, far above every drop target, so the piece is
  // never placed and every frame carries it.
  tk::Vec2 nextPoint() {
    const float a = float(step_++) * 0.05f;
    return {384 + 200 * std::cos(a), 880 + 60 * std::sin(a)};
  }

  void frame() {
    // The clock runs out after a minute and its popup would stop the drag: start afresh.
    if (harness_.now() > 50) start();
    harness_.queueTouch(tk::TouchPhase::Moved, 0, nextPoint());
    harness_.step(1.0f / 60);  // drawn and presented as the frame ends
  }

  tk::sdl::SdlRenderer& renderer() { return drawing_.renderer(); }
  double redrawnShare() const { return drawing_.redrawnShare(); }
  tk::testing::Harness& harness() { return harness_; }

 private:
  void start() {
    IMG_CHANGE = kLevel;
    harness_.director().replaceScene(LevelScene1::createScene(harness_.director()), 0);
    harness_.step();
    auto* layer = dynamic_cast<LevelScene1*>(harness_.runningScene()->children().front().get());
    harness_.queueTouch(tk::TouchPhase::Began, 0, layer->smallParts[0]->position());
    harness_.step();
    harness_.queueTouch(tk::TouchPhase::Moved, 0, nextPoint());
    harness_.step();
  }

  tk::testing::Harness harness_;
  ImmediateDrawing drawing_;
  int step_ = 0;
};

// Every frame drawn whole, as a window that needs repainting gets it.
void BM_PlaySceneDragFrameWhole(benchmark::State& state) {
  DraggingPlayScene play;
  for (auto _ : state) {
    play.renderer().requestFullRedraw();
    play.frame();
  }
  state.counters["nodes"] = double(play.harness().runningScene()->subtreeSize());
}
BENCHMARK(BM_PlaySceneDragFrameWhole)->Unit(benchmark::kMicrosecond);

// The frames as the game draws them: only what the carried piece changed.
void BM_PlaySceneDragFrame(benchmark::State& state) {
  DraggingPlayScene play;
  double redrawn = 0;
  for (auto _ : state) {
    play.frame();
    redrawn += play.redrawnShare();
  }
  state.counters["redrawn"] = redrawn / double(state.iterations());
}
BENCHMARK(BM_PlaySceneDragFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainSdlSameDraws(benchmark::State& state) {
  DraggingPlayScene play;
  tk::Director& director = play.harness().director();
  CapturingRenderer capture(play.renderer());
  director.setRenderer(&capture);
  play.frame();
  director.setRenderer(&play.renderer());
  SDL_Renderer* sdl = play.renderer().handle();
  const std::vector<PlainDraw> draws = capture.draws;
  PlainPicture picture(sdl);
  for (auto _ : state) {
    picture.begin();
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (const PlainDraw& d : draws) {
      if (!d.texture) {
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, d.tint.r, d.tint.g, d.tint.b, d.tint.a);
        SDL_RenderFillRect(sdl, nullptr);
        continue;
      }
      SDL_SetTextureColorMod(d.texture, d.tint.r, d.tint.g, d.tint.b);
      SDL_SetTextureAlphaMod(d.texture, d.tint.a);
      SDL_SetTextureBlendMode(d.texture, d.blend);
      if (d.rotation == 0)
        SDL_RenderCopyF(sdl, d.texture, nullptr, &d.dest);
      else
        SDL_RenderCopyExF(sdl, d.texture, nullptr, &d.dest, d.rotation, nullptr, SDL_FLIP_NONE);
    }
    picture.show();
    SDL_RenderFlush(sdl);
  }
  state.counters["draws"] = double(draws.size());
}
BENCHMARK(BM_PlainSdlSameDraws)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  benchmark::Initialize(&argc, argv);
  TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("play-scene drag frame drawn whole (forced) / plain SDL whole frame",
                      "BM_PlaySceneDragFrameWhole", "BM_PlainSdlSameDraws", " (limit 1.2)");
  reporter.printRatio(
      "play-scene drag frame as the game draws it (changed parts only) / plain SDL whole frame",
      "BM_PlaySceneDragFrame", "BM_PlainSdlSameDraws");
  benchmark::Shutdown();
  return 0;
}
