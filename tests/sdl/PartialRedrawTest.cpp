// The renderer's immediate mode redraws only what changed since the last frame. Whatever the
// frames do (a label remade every second, a sprite dragged over others, a z-order swap,
// turns, opacity, nodes coming and going, a fade), the window must show exactly what a
// whole redraw of the same frame shows; a frame in which nothing changed is not presented.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sdl/sdl_texture.h"
#include "toolkit/sdl/surface_upload.h"

namespace {

// The measured window's shape: 994 / 1024 pixels per design point, so edges fall between pixels.
constexpr int kWidth = 559, kHeight = 994;
constexpr tk::Size kVisible{576, 1024};
constexpr tk::Color4B kOpaque{255, 255, 255, 255};

enum Image { kBackground, kPieceA, kPieceB, kPieceC, kLabel, kImageCount };

// A patterned image, different for every image, whose successive versions differ by at least
// 100 levels in one channel; the pieces are translucent, most towards their edges. The label
// is large enough for its freed texture to be kept for its next version.
SDL_Surface* pattern(int image, int version) {
  const int size = image == kBackground ? 64 : image == kLabel ? 256 : 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < size; ++y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < size; ++x) {
      const int edge = std::min({x, y, size - 1 - x, size - 1 - y});
      Uint8* p = row + x * 4;
      p[0] = Uint8(40 * image + 3 * x);
      p[1] = Uint8(30 + 2 * y + (version % 2) * 100);
      p[2] = Uint8((version % 4 < 2 ? 30 : 170) + ((x / 4 + y / 4) % 2) * 60);
      p[3] = image == kBackground ? 255 : Uint8(std::min(255, 90 + 12 * edge));
    }
  }
  return s;
}

struct Item {
  Image image;
  tk::Rect dest;
  float rotation = 0;
  tk::Color4B tint = kOpaque;
  tk::BlendMode blend = tk::BlendMode::Alpha;
};

struct Frame {
  Frame(std::vector<Item> drawn)
      : items(std::move(drawn)) {}  // NOLINT: frames are written as lists
  std::vector<Item> items;
  std::optional<tk::Color4B> fill;  // the fade's veil, over everything
  tk::Size visible = kVisible;
  std::optional<Image> remade;  // this image's texture is made anew before the frame
};

// A window (a surface with a software renderer) and the textures of every image, made by its
// own immediate-mode renderer.
class Screen {
 public:
  Screen()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32)),
        sdl_(SDL_CreateSoftwareRenderer(surface_)),
        renderer_(std::make_unique<tk::sdl::SdlRenderer>(sdl_)) {
    for (int i = 0; i < kImageCount; ++i) textures_.push_back(make(Image(i), 0));
  }
  ~Screen() {
    textures_.clear();
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }

  // Frees the image's texture, then makes its next version (the clock label's way).
  void remake(Image image) {
    const SDL_Texture* old = handle(image);
    textures_[image].reset();
    textures_[image] = make(image, ++versions_[image]);
    ++remade;
    reused += handle(image) == old;
  }

  void show(const Frame& frame) {
    renderer_->beginFrame(frame.visible);
    for (const Item& item : frame.items)
      renderer_->drawTexture(*textures_[item.image], item.dest, item.rotation, item.tint,
                             item.blend);
    if (frame.fill) renderer_->fillFrame(*frame.fill);
    renderer_->endFrame();
  }

  std::uint32_t pixel(int x, int y) const {
    return *reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface_->pixels) +
                                                   y * surface_->pitch + x * 4);
  }
  SDL_Surface* surface() { return surface_; }
  tk::sdl::SdlRenderer& renderer() { return *renderer_; }

  int remade = 0;
  int reused = 0;  // remade textures whose handle is the freed one's

 private:
  std::shared_ptr<tk::Texture> make(Image image, int version) {
    const tk::sdl::DecodedSurface pixels(tk::sdl::toDecodedFormat(pattern(image, version)));
    auto texture = renderer_->textureFromImage(pixels);
    SDL_SetTextureScaleMode(dynamic_cast<tk::sdl::SdlTexture&>(*texture).handle(),
                            SDL_ScaleModeLinear);
    return texture;
  }
  SDL_Texture* handle(Image image) const {
    return dynamic_cast<const tk::sdl::SdlTexture&>(*textures_[image]).handle();
  }

  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<tk::sdl::SdlRenderer> renderer_;
  std::vector<std::shared_ptr<tk::Texture>> textures_;
  int versions_[kImageCount] = {};
};

const Item kBackdrop{kBackground, {{0, 0}, {576, 1024}}};

// Frames of a scene whose one moving item is `at(i)`, drawn above a few still ones.
std::vector<Frame> moving(int count, const std::function<Item(int)>& at) {
  std::vector<Frame> frames;
  for (int i = 0; i < count; ++i) {
    frames.push_back({{kBackdrop,
                       {kPieceA, {{100, 500}, {128, 128}}},
                       {kPieceB, {{260.4f, 530.7f}, {128, 128}}},
                       at(i)}});
  }
  return frames;
}

// Small items spread over the window, more than the damage keeps apart, each drifting a little
// every frame, under a still item; frame i leaves out item `gone(i)` (none: -1).
Frame drifting(int frame, int count, int gone = -1) {
  std::vector<Item> items{kBackdrop};
  for (int k = 0; k < count; ++k) {
    if (k == gone) continue;
    const float x = 10 + float(k % 9) * 62.3f + 1.7f * float(frame),
                y = 30 + float(k / 9) * 97.1f + 0.9f * float(frame);
    items.push_back({kPieceC, {{x, y}, {26, 26}}});
  }
  items.push_back({kPieceB, {{240.5f, 380.2f}, {128, 128}}});
  return Frame(std::move(items));
}

struct Case {
  std::string name;
  std::vector<Frame> frames;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  {
    // The clock label is made anew every second, at the same place and often the same size.
    Case c{"label remade every second", {}};
    for (int second = 0; second < 5; ++second) {
      Frame f{{kBackdrop, {kLabel, {{200.5f, 50.25f}, {80, 30}}}}};
      if (second > 0) f.remade = kLabel;
      c.frames.push_back(f);
    }
    all.push_back(c);
  }
  all.push_back(
      {"sprite dragged across others", moving(14, [](int i) {
         return Item{kPieceC, {{-40 + 37.3f * float(i), 470 + 11.7f * float(i)}, {256, 256}}};
       })});
  all.push_back({"rotation", moving(9, [](int i) {
                   return Item{kPieceC, {{220.3f, 480.6f}, {150, 60}}, 17.0f * float(i * i)};
                 })});
  all.push_back(
      {"opacity and tint", moving(7, [](int i) {
         const std::uint8_t alpha[] = {255, 200, 120, 40, 0, 90, 255};
         return Item{
             kPieceC, {{180, 520}, {128, 128}}, 0, {255, std::uint8_t(255 - 40 * i), 0, alpha[i]}};
       })});
  all.push_back({"mirrored and additive", moving(6, [](int i) {
                   return Item{kPieceC,
                               {{300 - 20.5f * float(i), 600}, {-128, 128}},
                               0,
                               {std::uint8_t(60 * i), 200, 255, 255},
                               tk::BlendMode::Additive};
                 })});
  all.push_back({"leaving the window", moving(8, [](int i) {
                   return Item{kPieceC,
                               {{450 + 40.7f * float(i), -70 - 30.1f * float(i)}, {200, 200}},
                               9.0f * float(i)};
                 })});
  {
    const Item a{kPieceA, {{100, 100}, {150, 150}}}, b{kPieceB, {{180.5f, 160.5f}, {150, 150}}};
    all.push_back({"z-order swap",
                   {{{kBackdrop, a, b}},
                    {{kBackdrop, a, b}},
                    {{kBackdrop, b, a}},
                    {{kBackdrop, b, a}},
                    {{kBackdrop, a, b}}}});
  }
  {
    const Item a{kPieceA, {{100, 300}, {128, 128}}}, b{kPieceB, {{140, 330}, {128, 128}}};
    const Item c{kPieceC, {{140, 330}, {128, 128}}};
    all.push_back({"nodes added and removed",
                   {{{kBackdrop, a}},
                    {{kBackdrop, a, b}},
                    {{kBackdrop, a, b}},
                    {{kBackdrop, a}},
                    {{kBackdrop, c}},
                    {{kBackdrop, a, c}},
                    {{kBackdrop, c, a}}}});
  }
  all.push_back({"many drifting, one born or gone mid-list",
                 {drifting(0, 80), drifting(1, 80, 30), drifting(2, 80), drifting(3, 81, 5),
                  drifting(4, 80)}});
  {
    // The still layers' picture stands for the leading commands only while they draw alike:
    // a held item that moves, then is made anew on its freed handle, must not be shown as it
    // was beneath the moving one.
    Case c{"still layers changing", {}};
    for (int i = 0; i < 9; ++i) {
      const Item held{kLabel, {{i >= 4 ? 130.0f : 100.0f, 500}, {128, 128}}};
      Frame f{{kBackdrop, held, {kPieceC, {{150 + 9.0f * float(i), 520}, {64, 64}}}}};
      if (i == 6) f.remade = kLabel;
      c.frames.push_back(f);
    }
    all.push_back(c);
  }
  {
    Case c{"fade", {}};
    for (int i = 0; i < 8; ++i) {
      Frame f{{kBackdrop, {kPieceA, {{100 + 10.0f * float(i), 300}, {128, 128}}}}};
      if (i >= 2 && i <= 6)
        f.fill = tk::Color4B{0, 0, 0, std::uint8_t(i == 4 ? 255 : 60 * (i % 4))};
      c.frames.push_back(f);
    }
    all.push_back(c);
  }
  {
    Case c{"visible size changes", moving(3, [](int i) {
             return Item{kPieceC, {{200, 200 + 5.0f * float(i)}, {64, 64}}};
           })};
    c.frames[1].visible = {600, 1000};
    all.push_back(c);
  }
  return all;
}

// Compares every pixel; reports how many differ and where the first one is.
void expectSamePicture(Screen& partial, Screen& whole, const std::string& what) {
  int differ = 0, firstX = 0, firstY = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (partial.pixel(x, y) != whole.pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(differ, 0) << what << ": first at " << firstX << "," << firstY << std::hex << " shows "
                       << partial.pixel(firstX, firstY) << ", a whole redraw "
                       << whole.pixel(firstX, firstY);
}

TEST(PartialRedraw, EveryFrameLooksLikeAWholeRedraw) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Screen partial, whole;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& frame = c.frames[i];
      for (Screen* screen : {&partial, &whole}) {
        if (frame.remade) screen->remake(*frame.remade);
      }
      partial.show(frame);
      whole.renderer().requestFullRedraw();
      whole.show(frame);
      expectSamePicture(partial, whole, "frame " + std::to_string(i));
    }
    // A remade texture that lands on the freed one's handle is what a comparison by handle
    // would miss; the label case only proves anything if that happened.
    EXPECT_EQ(partial.reused, partial.remade);
  }
}

TEST(PartialRedraw, SmallChangesRedrawLittleAndAVeilRedrawsAll) {
  Screen screen;
  const auto frames = moving(3, [](int i) {
    return Item{kPieceC, {{300 + 3.0f * float(i), 300}, {64, 64}}};
  });
  const std::size_t all = std::size_t(kWidth) * kHeight;
  screen.show(frames[0]);
  EXPECT_EQ(screen.renderer().pixelsRedrawn(), all) << "the first frame is drawn whole";
  screen.show(frames[1]);
  EXPECT_GT(screen.renderer().pixelsRedrawn(), 0u);
  EXPECT_LT(screen.renderer().pixelsRedrawn(), all / 50);
  // Many small drifting items, some coming and going, redraw no more than their own places.
  screen.show(drifting(0, 80));
  for (int i = 1; i < 4; ++i) {
    screen.show(drifting(i, 80, i % 2 ? 40 : -1));
    EXPECT_LT(screen.renderer().pixelsRedrawn(), all / 3) << "frame " << i;
  }
  Frame veiled = frames[2];
  veiled.fill = tk::Color4B{0, 0, 0, 100};
  screen.show(veiled);
  EXPECT_EQ(screen.renderer().pixelsRedrawn(), all);
}

// Nothing differs: nothing is drawn or presented, so a mark put on the window stays. A
// whole redraw asked for (the window was exposed) paints over it.
TEST(PartialRedraw, AnUnchangedFrameIsNotPresented) {
  Screen screen;
  const Frame frame{{kBackdrop, {kPieceA, {{100, 100}, {128, 128}}}}};
  screen.show(frame);
  const std::size_t presented = screen.renderer().framesPresented();
  SDL_Rect mark{10, 10, 20, 20};
  SDL_FillRect(screen.surface(), &mark, SDL_MapRGBA(screen.surface()->format, 255, 0, 255, 255));
  const std::uint32_t marked = screen.pixel(15, 15);

  screen.show(frame);
  EXPECT_EQ(screen.renderer().framesPresented(), presented);
  EXPECT_EQ(screen.renderer().pixelsRedrawn(), 0u);
  EXPECT_EQ(screen.pixel(15, 15), marked);

  screen.renderer().requestFullRedraw();
  screen.show(frame);
  EXPECT_EQ(screen.renderer().framesPresented(), presented + 1);
  EXPECT_NE(screen.pixel(15, 15), marked);
}

// A window that shrinks and grows again: its renderer keeps its render targets at the largest
// size so far and draws into their top left part, and every frame still shows what a whole
// redraw of it shows, at every size.
TEST(PartialRedraw, AWindowThatChangesSizeKeepsShowingWholeFrames) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  struct Window {
    // Lazy: every frame drawn whole, straight into the window.
    explicit Window(tk::sdl::SdlRenderer::Mode mode) {
      window = SDL_CreateWindow("partial", 0, 0, kWidth, kHeight, SDL_WINDOW_RESIZABLE);
      sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      renderer = std::make_unique<tk::sdl::SdlRenderer>(sdl, mode);
      for (int i = 0; i < kImageCount; ++i) {
        const tk::sdl::DecodedSurface pixels(tk::sdl::toDecodedFormat(pattern(i, 0)));
        textures.push_back(renderer->textureFromImage(pixels));
      }
    }
    ~Window() {
      textures.clear();
      renderer.reset();
      SDL_DestroyRenderer(sdl);
      SDL_DestroyWindow(window);
    }
    void show(const Frame& frame) {
      renderer->beginFrame(frame.visible);
      for (const Item& item : frame.items)
        renderer->drawTexture(*textures[item.image], item.dest, item.rotation, item.tint,
                              item.blend);
      renderer->endFrame();
      renderer->flush();
    }
    std::vector<std::uint32_t> pixels(SDL_Point size) const {
      std::vector<std::uint32_t> out(std::size_t(size.x) * std::size_t(size.y));
      SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), size.x * 4);
      return out;
    }
    SDL_Window* window;
    SDL_Renderer* sdl;
    std::unique_ptr<tk::sdl::SdlRenderer> renderer;
    std::vector<std::shared_ptr<tk::Texture>> textures;
  };
  {
    Window partial(tk::sdl::SdlRenderer::Mode::Immediate), whole(tk::sdl::SdlRenderer::Mode::Lazy);
    ASSERT_NE(partial.sdl, nullptr) << SDL_GetError();
    const std::vector<Frame> frames = moving(4, [](int i) {
      return Item{kPieceC, {{120 + 23.0f * float(i), 400 + 7.0f * float(i)}, {128, 128}}};
    });
    for (const SDL_Point size :
         {SDL_Point{kWidth, kHeight}, SDL_Point{300, 520}, SDL_Point{700, 1100}}) {
      SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
      for (Window* w : {&partial, &whole}) SDL_SetWindowSize(w->window, size.x, size.y);
      SDL_PumpEvents();
      for (std::size_t i = 0; i < frames.size(); ++i) {
        partial.show(frames[i]);
        whole.show(frames[i]);
        const auto a = partial.pixels(size), b = whole.pixels(size);
        const auto differ = std::size_t(std::inner_product(a.begin(), a.end(), b.begin(), 0L,
                                                           std::plus<>(), std::not_equal_to<>()));
        EXPECT_EQ(differ, 0u) << "frame " << i;
      }
      EXPECT_LT(partial.renderer->pixelsRedrawn(), std::size_t(size.x) * std::size_t(size.y) / 4)
          << "the last frame was drawn in parts";
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
