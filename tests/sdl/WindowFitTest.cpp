// A window of any shape shows the view's frame whole: fitted inside, centred, black bars on
// the two sides left over. The fit's arithmetic, taps mapped back through it on both sides of
// the bars' edges, and a real window resized under the renderer.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "fixtures.h"
#include "toolkit/sdl/input.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sdl/window_fit.h"
#include "toolkit/view.h"

namespace {

using tk::sdl::fitFrame;

std::string text(const SDL_Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

TEST(WindowFit, TheFrameIsAsLargeAsFitsCentredAndUndistorted) {
  struct Case {
    tk::Size frame;
    SDL_Point area;
    SDL_Rect picture;
  } cases[] = {
      {{1080, 1920}, {1080, 1920}, {0, 0, 1080, 1920}},  // the frame's own size: all of it
      {{1080, 1920}, {530, 942}, {0, 0, 530, 942}},      // the window at start: the frame shrunk
      {{1080, 1920}, {900, 950}, {183, 0, 534, 950}},    // wider: bars left and right
      {{1080, 1920}, {200, 900}, {0, 272, 200, 356}},    // taller: bars above and below
      {{1080, 1920}, {1280, 1024}, {352, 0, 576, 1024}}, // fullscreen on a 5:4 screen
      {{1080, 1920}, {301, 500}, {10, 0, 281, 500}},     // an odd pixel left over goes right
      {{1536, 2048}, {707, 942}, {0, 0, 707, 942}},      // a tablet's start window, rounded
      {{1080, 1920}, {1, 1}, {0, 0, 1, 1}},              // never less than a pixel
      {{1080, 1920}, {0, 500}, {0, 0, 0, 0}},            // no area: no picture
      {{0, 0}, {500, 500}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const SDL_Rect got = fitFrame(c.frame, c.area);
    EXPECT_TRUE(SDL_RectEquals(&got, &c.picture))
        << c.frame.width << "x" << c.frame.height << " in " << c.area.x << "x" << c.area.y << ": " << text(got)
        << ", expected " << text(c.picture);
  }
}

SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event fingerDown(SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A phone frame (576x1024 design points) in a 1000x400 window: the picture is 225x400 at
// 387,0, 400 / 1024 pixels per point, bars 0..386 and 612..999.
TEST(WindowFit, TapsMapThroughTheFitAndThoseOnTheBarsAreNoTouches) {
  tk::View view("probe", {1080, 1920});
  view.setDesignResolutionSize(768, 1024, tk::ResolutionPolicy::FixedHeight);
  const float perPoint = 400.0f / 1024;
  struct Case {
    int x, y;
    bool touch;
    tk::Vec2 viewPoint;  // origin top left
  } cases[] = {
      {386, 200, false, {}},                                  // the left bar's last column
      {387, 200, true, {0, 200 / perPoint}},                  // the picture's first
      {611, 0, true, {224 / perPoint, 0}},                    // the picture's last column, top row
      {612, 0, false, {}},                                    // the right bar's first
      {499, 399, true, {112 / perPoint, 399 / perPoint}},     // the bottom row
      {499, 400, false, {}},                                  // below the window
      {-1, 200, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    tk::sdl::InputTranslator translator(view, {1000, 400});
    const auto began = translator.translate(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y));
    const auto ended = translator.translate(mouse(SDL_MOUSEBUTTONUP, c.x, c.y));
    ASSERT_EQ(began.has_value(), c.touch);
    ASSERT_EQ(ended.has_value(), c.touch);  // a press on a bar has no end either
    if (!c.touch) continue;
    EXPECT_NEAR(began->viewPoint.x, c.viewPoint.x, 0.01);
    EXPECT_NEAR(began->viewPoint.y, c.viewPoint.y, 0.01);
  }

  // A finger is placed in the window the same way; one on a bar has no moves or end.
  tk::sdl::InputTranslator translator(view, {1000, 400});
  EXPECT_FALSE(translator.translate(fingerDown(7, 0.1f, 0.5f)));
  SDL_Event up = fingerDown(7, 0.5f, 0.5f);
  up.type = SDL_FINGERUP;
  EXPECT_FALSE(translator.translate(up));
  const auto middle = translator.translate(fingerDown(8, 0.5f, 0.5f));
  ASSERT_TRUE(middle);
  EXPECT_NEAR(middle->viewPoint.x, (500 - 387) / perPoint, 0.01);
  EXPECT_NEAR(middle->viewPoint.y, 512, 0.01);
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
    renderer_->drawTexture(*red_, {{0, 0}, {50, 100}}, 0, {255, 255, 255, 255}, tk::BlendMode::Alpha);
    renderer_->drawTexture(*green_, {{40, greenY}, {30, 20}}, 0, {255, 255, 255, 255}, tk::BlendMode::Alpha);
    renderer_->fillFrame({0, 0, 0, 64});  // a fade's veil
    renderer_->endFrame();
  }
  // The pixel at x on the row of output pixels y, as "r g b".
  std::string pixel(int x, int y) {
    Uint32 p = 0;
    const SDL_Rect at{x, y, 1, 1};
    SDL_SetRenderTarget(sdl_, nullptr);
    if (SDL_RenderReadPixels(sdl_, &at, SDL_PIXELFORMAT_RGBA8888, &p, 4) != 0) return SDL_GetError();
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
      std::string colour;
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
