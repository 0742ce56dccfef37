// A window of any shape shows the view's frame whole: fitted inside, centred, black bars on
// the two sides left over. The fit's arithmetic and a real window resized under the renderer
// (taps mapped back through the fit: InputTest).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "fixtures.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sdl/window_fit.h"

namespace {

using tk::sdl::fitFrame;

std::string text(const SDL_Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

TEST(WindowFit, TheFrameIsAsLargeAsFitsCentredAndUndistorted) {
  struct Case {
    tk::Size frame;
    SDL_Point area;
    SDL_Rect picture;
  } cases[] = {
      {{1080, 1920}, {1080, 1920}, {0, 0, 1080, 1920}},   // the frame's own size: all of it
      {{1080, 1920}, {530, 942}, {0, 0, 530, 942}},       // the window at start: the frame shrunk
      {{1080, 1920}, {900, 950}, {183, 0, 534, 950}},     // wider: bars left and right
      {{1080, 1920}, {200, 900}, {0, 272, 200, 356}},     // taller: bars above and below
      {{1080, 1920}, {1280, 1024}, {352, 0, 576, 1024}},  // fullscreen on a 5:4 screen
      {{1080, 1920}, {301, 500}, {10, 0, 281, 500}},      // an odd pixel left over goes right
      {{1536, 2048}, {707, 942}, {0, 0, 707, 942}},       // a tablet's start window, rounded
      {{1080, 1920}, {1, 1}, {0, 0, 1, 1}},               // never less than a pixel
      {{1080, 1920}, {0, 500}, {0, 0, 0, 0}},             // no area: no picture
      {{0, 0}, {500, 500}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SDL_Rect got = fitFrame(c.frame, c.area);
    EXPECT_TRUE(SDL_RectEquals(&got, &c.picture))
        << c.frame.width << "x" << c.frame.height << " in " << c.area.x << "x" << c.area.y << ": "
        << text(got) << ", expected " << text(c.picture);
  }
}

// A window with SDL's software renderer on its surface, resized between frames.
class ResizedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("fit", 0, 0, 100, 200, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl_, nullptr) << SDL_GetError();
    renderer_ = std::make_unique<tk::sdl::SdlRenderer>(sdl_);
    renderer_->setFrameShape({100, 200});
    red_ = solid({255, 0, 0, 255});
    green_ = solid({0, 255, 0, 255});
  }
  void TearDown() override {
    red_.reset();
    green_.reset();
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::shared_ptr<tk::Texture> solid(SDL_Color color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    auto texture = renderer_->textureFromSurface(s);
    SDL_FreeSurface(s);
    return texture;
  }
  void resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    SDL_PumpEvents();  // the renderer hears of the new size
  }
  // The visible area (50x100 points) red, and a green sprite from x 40 to 70 points: past
  // the visible area's right edge, where the picture ends.
  void drawFrame(float greenY = 40) {
    renderer_->beginFrame({50, 100});
    renderer_->drawTexture(*red_, {{0, 0}, {50, 100}}, 0, {255, 255, 255, 255},
                           tk::BlendMode::Alpha);
    renderer_->drawTexture(*green_, {{40, greenY}, {30, 20}}, 0, {255, 255, 255, 255},
                           tk::BlendMode::Alpha);
    renderer_->fillFrame({0, 0, 0, 64});  // a fade's veil
    renderer_->endFrame();
  }
  // The pixel at x on the row of output pixels y, as "r g b".
  std::string pixel(int x, int y) {
    Uint32 p = 0;
    const SDL_Rect at{x, y, 1, 1};
    SDL_SetRenderTarget(sdl_, nullptr);
    if (SDL_RenderReadPixels(sdl_, &at, SDL_PIXELFORMAT_RGBA8888, &p, 4) != 0)
      return SDL_GetError();
    const sdltest::Rgba c = sdltest::unpack(p);
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<tk::sdl::SdlRenderer> renderer_;
  std::shared_ptr<tk::Texture> red_, green_;
};

TEST_F(ResizedWindow, ShowsTheWholePictureFittedBetweenBlackBars) {
  const std::string red = "191 0 0", green = "0 191 0", black = "0 0 0";  // under the veil
  drawFrame();
  EXPECT_EQ(pixel(0, 100), red);
  EXPECT_EQ(pixel(99, 100), green);  // 2 pixels a point: green from 80 on, cut at the edge

  struct Step {
    int w, h;
    struct Probe {
      int x, y;
    };
    std::vector<Probe> probes;
  } steps[] = {
      // Grown wider: the 100x200 picture at 100,0; the green sprite stops at the right bar.
      {300, 200, {{99, 100}, {100, 100}, {179, 100}, {180, 100}, {199, 100}, {200, 100}, {299, 0}}},
      // Shrunk and taller: 1 pixel a point, the 50x100 picture at 0,50.
      {50, 200, {{25, 49}, {0, 50}, {45, 100}, {49, 149}, {25, 150}}},
      // Back to the frame's shape: all picture, no bars.
      {100, 200, {{0, 0}, {99, 199}, {99, 100}}},
  };
  const std::string expected[][7] = {
      {black, red, red, green, green, black, black},
      {black, red, green, red, black},
      {red, red, green},
  };
  for (std::size_t s = 0; s < std::size(steps); ++s) {
    SCOPED_TRACE(std::to_string(steps[s].w) + "x" + std::to_string(steps[s].h));
    resize(steps[s].w, steps[s].h);
    drawFrame();
    // A frame that moves only the green sprite redraws part of the picture; the bars stay.
    drawFrame(41);
    for (std::size_t i = 0; i < steps[s].probes.size(); ++i) {
      const auto& p = steps[s].probes[i];
      EXPECT_EQ(pixel(p.x, p.y), expected[s][i]) << "at " << p.x << "," << p.y;
    }
  }
}

}  // namespace
