// The SDL renderer on a software surface: where textures land, how tint, opacity, blending,
// rotation and flips show, the fade's overlay, text, and bad image or font files.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures.h"
#include "toolkit/core/actions.h"
#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/sdl/sdl_texture.h"
#include "toolkit/testing/harness.h"

using sdltest::Rgba;
using sdltest::unpack;
using tk::testing::Harness;

namespace {

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr tk::Color4B kOpaque{255, 255, 255, 255};
const char* kFont = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

void expectColour(Harness& h, int x, int y, Rgba want, int tolerance = 2) {
  const Rgba got = unpack(h.pixel(x, y));
  EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

// A tablet frame (1536x2048) with the 768x1024 design: two pixels per design point.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest()
      : harness(Harness::Options{
            .frame = {1536, 2048}, .assetRoot = dir.path().string(), .mixer = false}) {
    harness.director().view()->setDesignResolutionSize(768, 1024,
                                                       tk::ResolutionPolicy::FixedHeight);
  }
  tk::Renderer& renderer() { return harness.renderer(); }
  void begin() { renderer().beginFrame(harness.director().visibleSize()); }

  sdltest::TempDir dir;
  Harness harness;
};

TEST_F(RendererTest, DrawsATextureAtItsWorldRectInPixels) {
  auto red = renderer().loadImage(sdltest::writeSolidPng(dir, "red.png", 4, 2, kRed));
  ASSERT_TRUE(red);
  EXPECT_EQ(red->size(), (tk::Size{4, 2}));
  EXPECT_EQ(red->byteSize(), 4u * 2 * 4);

  begin();
  // World (10, 20) to (40, 60) is pixels x 20..79, y (1024 - 60) * 2 = 1928 .. 2007.
  renderer().drawTexture(*red, {{10, 20}, {30, 40}}, 0, kOpaque, tk::BlendMode::Alpha);
  renderer().endFrame();

  for (auto [x, y] : {std::pair{20, 1928}, {79, 1928}, {20, 2007}, {79, 2007}, {50, 1960}})
    expectColour(harness, x, y, {255, 0, 0, 255});
  for (auto [x, y] : {std::pair{19, 1960}, {80, 1960}, {50, 1927}, {50, 2008}})
    expectColour(harness, x, y, {0, 0, 0, 255});
}

TEST_F(RendererTest, TintAndOpacityModulateTheTexture) {
  auto white = renderer().loadImage(sdltest::writeSolidPng(dir, "white.png", 2, 2, kWhite));
  ASSERT_TRUE(white);
  begin();
  renderer().drawTexture(*white, {{0, 0}, {10, 10}}, 0, {0, 255, 0, 255}, tk::BlendMode::Alpha);
  renderer().drawTexture(*white, {{20, 0}, {10, 10}}, 0, {255, 255, 255, 128},
                         tk::BlendMode::Alpha);
  renderer().drawTexture(*white, {{40, 0}, {10, 10}}, 0, {255, 255, 255, 0}, tk::BlendMode::Alpha);
  renderer().endFrame();
  expectColour(harness, 10, 2040, {0, 255, 0, 255});
  expectColour(harness, 50, 2040, {128, 128, 128, 255});
  expectColour(harness, 90, 2040, {0, 0, 0, 255});
}

TEST_F(RendererTest, AdditiveBlendAddsUp) {
  auto grey =
      renderer().loadImage(sdltest::writeSolidPng(dir, "grey.png", 2, 2, {100, 60, 20, 255}));
  ASSERT_TRUE(grey);
  begin();
  for (int i = 0; i < 2; ++i)
    renderer().drawTexture(*grey, {{0, 0}, {10, 10}}, 0, kOpaque, tk::BlendMode::Additive);
  renderer().endFrame();
  expectColour(harness, 10, 2040, {200, 120, 40, 255});
}

TEST_F(RendererTest, RotationIsClockwiseAndNegativeSizesMirror) {
  auto split = renderer().loadImage(sdltest::writeSplitPng(dir, "split.png", 8, 8, kRed, kBlue));
  ASSERT_TRUE(split);

  // Turned a quarter clockwise, the red left half ends on top.
  begin();
  renderer().drawTexture(*split, {{0, 0}, {40, 40}}, 90, kOpaque, tk::BlendMode::Alpha);
  renderer().endFrame();
  expectColour(harness, 40, 2048 - 70, {255, 0, 0, 255});
  expectColour(harness, 40, 2048 - 10, {0, 0, 255, 255});

  // A negative width shows the image mirrored in the same box.
  begin();
  renderer().drawTexture(*split, {{40, 0}, {-40, 40}}, 0, kOpaque, tk::BlendMode::Alpha);
  renderer().endFrame();
  expectColour(harness, 10, 2040, {0, 0, 255, 255});
  expectColour(harness, 70, 2040, {255, 0, 0, 255});
}

TEST_F(RendererTest, FillFrameBlendsOverTheWholeFrame) {
  auto white = renderer().loadImage(sdltest::writeSolidPng(dir, "white.png", 2, 2, kWhite));
  begin();
  renderer().drawTexture(*white, {{0, 0}, {768, 1024}}, 0, kOpaque, tk::BlendMode::Alpha);
  renderer().fillFrame({0, 0, 0, 128});
  renderer().endFrame();
  expectColour(harness, 0, 0, {127, 127, 127, 255});
  expectColour(harness, 1535, 2047, {127, 127, 127, 255});
}

// A black veil darkens what lies under it the way blending black over the frame would,
// whatever the blend, overlap and turn of the draws beneath (additive light saturates, so
// it is no mere darkening of each draw); what is drawn after it is not darkened. Every way
// of drawing a veil is checked: blended over, folded into the draws beneath, and the
// surface's pixels darkened in place.
TEST_F(RendererTest, ABlackVeilDarkensEverythingBeneathLikeBlendingBlackOver) {
  auto white = renderer().loadImage(sdltest::writeSolidPng(dir, "white.png", 2, 2, kWhite));
  auto red = renderer().loadImage(sdltest::writeSolidPng(dir, "red.png", 8, 8, kRed));
  auto blue = renderer().loadImage(sdltest::writeSolidPng(dir, "blue.png", 8, 8, kBlue));
  const SDL_Point samples[] = {{50, 50},    {300, 1500},  {700, 1100},
                               {900, 1000}, {1000, 1300}, {1400, 200}};
  using Veils = tk::sdl::SdlRenderer::Veils;
  for (Veils veils : {Veils::Blended, Veils::DarkenedDraws, Veils::DarkenedPixels}) {
    auto& sdlRenderer = dynamic_cast<tk::sdl::SdlRenderer&>(renderer());
    sdlRenderer.setVeils(veils);
    ASSERT_EQ(sdlRenderer.veils(), veils);
    for (tk::BlendMode top : {tk::BlendMode::Alpha, tk::BlendMode::Additive}) {
      SCOPED_TRACE(std::string(veils == Veils::Blended         ? "blended over, "
                               : veils == Veils::DarkenedDraws ? "draws darkened, "
                                                               : "pixels darkened, ") +
                   (top == tk::BlendMode::Alpha ? "alpha" : "additive"));
      const auto scene = [&] {
        renderer().drawTexture(*white, {{0, 0}, {768, 1024}}, 0, {200, 180, 160, 255},
                               tk::BlendMode::Alpha);
        renderer().drawTexture(*red, {{100, 100}, {300, 300}}, 0, {255, 255, 255, 128},
                               tk::BlendMode::Alpha);
        renderer().drawTexture(*blue, {{250, 250}, {300, 300}}, 30, {255, 255, 255, 160}, top);
      };
      begin();
      scene();
      renderer().endFrame();
      std::vector<Rgba> unveiled;
      for (SDL_Point p : samples) unveiled.push_back(unpack(harness.pixel(p.x, p.y)));

      for (int alpha : {0, 1, 60, 128, 200, 254, 255}) {
        SCOPED_TRACE(alpha);
        begin();
        scene();
        renderer().fillFrame({0, 0, 0, std::uint8_t(alpha)});
        renderer().drawTexture(*red, {{700, 0}, {68, 68}}, 0, kOpaque, tk::BlendMode::Alpha);
        renderer().endFrame();
        const auto veiled = [&](int c) { return std::uint8_t(c * (255 - alpha) / 255); };
        for (std::size_t i = 0; i < std::size(samples); ++i) {
          const Rgba u = unveiled[i];
          expectColour(harness, samples[i].x, samples[i].y,
                       {veiled(u.r), veiled(u.g), veiled(u.b), 255});
          EXPECT_EQ(unpack(harness.pixel(samples[i].x, samples[i].y)).a, 255);
        }
        expectColour(harness, 1500, 2000, {255, 0, 0, 255}, 0);
      }
    }
  }
}

// A scene change fades a white scene to black by its midpoint, then in to the new scene.
TEST_F(RendererTest, SceneChangeFadeDarkensAndClears) {
  sdltest::writeSolidPng(dir, "white.png", 768, 1024, kWhite);
  sdltest::writeSolidPng(dir, "blue.png", 768, 1024, kBlue);
  auto sceneWith = [this](const char* image) {
    auto scene = tk::Scene::create(harness.director());
    auto* sprite = scene->addChild(tk::Sprite::create(harness.director(), image));
    sprite->setPosition(384, 512);
    return scene;
  };
  tk::Director& director = harness.director();
  director.runWithScene(sceneWith("white.png"));
  harness.step();
  expectColour(harness, 700, 1000, {255, 255, 255, 255});

  director.replaceScene(sceneWith("blue.png"), 1.0f);
  harness.step(0.25f);  // the fade's first frame
  harness.step(0.25f);
  expectColour(harness, 700, 1000, {128, 128, 128, 255}, 3);
  harness.step(0.25f);
  expectColour(harness, 700, 1000, {0, 0, 0, 255}, 3);
  harness.step(0.25f);
  expectColour(harness, 700, 1000, {0, 0, 128, 255}, 3);
  harness.step(0.25f);
  harness.step();
  expectColour(harness, 700, 1000, {0, 0, 255, 255});
}

TEST_F(RendererTest, RendersTextWithATrueTypeFont) {
  auto text = renderer().renderText("00:59", kFont, 40, {255, 255, 255});
  ASSERT_TRUE(text);
  EXPECT_GT(text->size().width, 40);
  EXPECT_GE(text->size().height, 40);
  EXPECT_FALSE(renderer().renderText("", kFont, 40, {255, 255, 255}));

  begin();
  renderer().drawTexture(*text, {{0, 0}, text->size()}, 0, kOpaque, tk::BlendMode::Alpha);
  renderer().endFrame();
  int lit = 0;
  for (int y = 2048 - int(text->size().height) * 2; y < 2048; y += 2)
    for (int x = 0; x < int(text->size().width) * 2; x += 2)
      lit += unpack(harness.pixel(x, y)).r > 128;
  EXPECT_GT(lit, 20);
  EXPECT_TRUE(harness.logLines().empty());
}

TEST_F(RendererTest, BadImagesAndFontsAreLoggedOnceAndGiveNothing) {
  std::ofstream(dir.file("broken.png")) << "not a png";
  std::ofstream(dir.file("broken.ttf")) << "not a font";
  const struct {
    std::string file;
    bool image;
  } cases[] = {
      {"missing.png", true}, {"broken.png", true}, {"missing.ttf", false}, {"broken.ttf", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir.file(c.file);
    for (int i = 0; i < 2; ++i) {
      if (c.image)
        EXPECT_FALSE(renderer().loadImage(path));
      else
        EXPECT_FALSE(renderer().renderText("12", path, 20 + i, {255, 255, 255}));
    }
    EXPECT_EQ(harness.logCount(path), 1u);
  }
  // A sprite of a missing file has no image and draws nothing.
  auto scene = tk::Scene::create(harness.director());
  scene->addChild(tk::Sprite::create(harness.director(), "nowhere.png"))->setPosition(100, 100);
  harness.director().runWithScene(std::move(scene));
  harness.step();
  expectColour(harness, 200, 1848, {0, 0, 0, 255});
}

// PNG sizes come from the file header, so a sprite knows its size before its pixels are
// decoded; a cut-off or foreign file takes the usual way through loadImage.
TEST_F(RendererTest, PngSizesComeFromTheHeaderAndCutFilesAreLeftToLoadImage) {
  const std::string red = sdltest::writeSolidPng(dir, "red.png", 6, 4, kRed);
  std::ifstream in(red, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ofstream(dir.file("cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() - 20);
  std::ofstream(dir.file("header.png"), std::ios::binary) << bytes.substr(0, 33);
  std::ofstream(dir.file("text.png")) << "not a png at all, but long enough to have a header";

  EXPECT_EQ(renderer().imageSize(red), (tk::Size{6, 4}));
  for (const char* bad : {"cut.png", "header.png", "text.png", "missing.png"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(renderer().imageSize(dir.file(bad)));
  }
  EXPECT_FALSE(renderer().decodeImage(dir.file("cut.png")));

  auto decoded = renderer().decodeImage(red);
  ASSERT_TRUE(decoded);
  auto texture = renderer().textureFromImage(*decoded);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->size(), (tk::Size{6, 4}));
  begin();
  renderer().drawTexture(*texture, {{0, 0}, {6, 4}}, 0, kOpaque, tk::BlendMode::Alpha);
  renderer().endFrame();
  expectColour(harness, 2, 2044, {255, 0, 0, 255});
  EXPECT_TRUE(harness.logLines().empty());
}

// Pixels decoded ahead are converted off the drawing thread and copied into their texture a
// few rows at a time; that texture draws exactly like one made from the file at once,
// palette transparency included.
TEST_F(RendererTest, AnImageCopiedInPartsDrawsLikeOneMadeAtOnce) {
  const std::string path = std::string(NINEPIECE_ASSET_DIR) + "/L1_puzzle_big_parts_01.png";
  auto whole = renderer().loadImage(path);
  auto decoded = renderer().decodeImage(path);
  ASSERT_TRUE(whole && decoded);
  auto upload = renderer().uploadImage(*decoded);
  int copies = 0;
  while (!upload->done()) {
    EXPECT_GT(upload->copy(4096), 0u);
    ++copies;
  }
  auto parts = upload->finish();
  ASSERT_TRUE(parts);
  EXPECT_GT(copies, 10);
  ASSERT_EQ(parts->size(), whole->size());

  const tk::Size size = whole->size();
  auto drawn = [&](const tk::Texture& texture) {
    begin();
    renderer().fillFrame({90, 140, 200, 255});
    renderer().drawTexture(texture, {{0, 0}, size}, 0, kOpaque, tk::BlendMode::Alpha);
    renderer().endFrame();
    std::vector<std::uint32_t> pixels;
    for (int y = 2047; y > 2047 - 2 * int(size.height); y -= 5)
      for (int x = 0; x < 2 * int(size.width); x += 5) pixels.push_back(harness.pixel(x, y));
    return pixels;
  };
  const std::vector<std::uint32_t> fromFile = drawn(*whole);
  EXPECT_EQ(drawn(*parts), fromFile);
  const std::uint32_t background = fromFile.front();
  EXPECT_GT(std::count(fromFile.begin(), fromFile.end(), background), 0)
      << "transparent corners show the fill";
  EXPECT_LT(std::count(fromFile.begin(), fromFile.end(), background),
            std::ptrdiff_t(fromFile.size() / 2));
}

// A large texture freed by a window's renderer is kept for the next image of its size, which
// then shows only its own pixels; small ones are not kept, and beyond 5 MiB the smallest
// spares make room, however long the largest has waited; the lazy renderer that tests look
// through keeps nothing.
TEST_F(RendererTest, AFreedLargeTextureIsTakenOverByTheNextImageOfItsSize) {
  SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 600, 600, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(window);
  {
    tk::sdl::SdlRenderer sdl(software);
    const auto made = [&](tk::Renderer& r, const char* name, int w, int h, SDL_Color colour) {
      auto decoded = r.decodeImage(sdltest::writeSolidPng(dir, name, w, h, colour));
      return r.uploadImage(*decoded)->finish();
    };
    const auto frame = [&](const tk::Texture* texture) {
      sdl.beginFrame({600, 600});
      if (texture)
        sdl.drawTexture(*texture, {{0, 0}, {600, 600}}, 0, kOpaque, tk::BlendMode::Alpha);
      sdl.endFrame();
    };
    const std::size_t large = 300 * 300 * 4;
    {
      auto red = made(sdl, "red.png", 300, 300, kRed);
      frame(red.get());
      auto small = made(sdl, "small.png", 200, 200, kRed);  // 160,000 bytes
    }
    EXPECT_EQ(sdl.spareTextureBytes(), large);

    auto other = made(sdl, "other.png", 300, 299, kBlue);
    EXPECT_EQ(sdl.spareTextureBytes(), large) << "another size makes its own";
    auto blue = made(sdl, "blue.png", 300, 300, kBlue);
    EXPECT_EQ(sdl.spareTextureBytes(), 0u);
    frame(blue.get());
    for (int y = 0; y < 600; y += 37)
      for (int x = 0; x < 600; x += 37) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<const Uint32*>(window->pixels)[y * window->pitch / 4 + x],
                   window->format, &r, &g, &b);
        ASSERT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 0, 255}))
            << "at " << x << "," << y;
      }

    // At most 5 MiB are kept; a screen-sized spare outlasts any number of frames and the
    // smaller ones freed after it.
    const std::size_t screen = 768 * 1024 * 4;
    { auto background = made(sdl, "background.png", 768, 1024, kBlue); }
    for (int i = 0; i < 1000; ++i) frame(nullptr);
    {
      std::vector<std::shared_ptr<tk::Texture>> many;
      for (int i = 0; i < 16; ++i) many.push_back(made(sdl, "red.png", 300, 300, kRed));
    }
    EXPECT_EQ(sdl.spareTextureBytes(), screen + 5 * large)
        << "the screen-sized one and as many as fit in 5 MiB";
    for (int i = 0; i < 1000; ++i) frame(nullptr);
    auto background = made(sdl, "background.png", 768, 1024, kBlue);
    EXPECT_EQ(sdl.spareTextureBytes(), 5 * large) << "the screen-sized spare was taken";

    { auto lazyKept = made(renderer(), "red.png", 300, 300, kRed); }
    begin();
    renderer().endFrame();
    begin();
    EXPECT_EQ(dynamic_cast<tk::sdl::SdlRenderer&>(renderer()).spareTextureBytes(), 0u);
  }
  SDL_DestroyRenderer(software);
  SDL_FreeSurface(window);
}

// A scene build that gives a sprite one image and then another decodes only the second;
// the frame shows it exactly as an image decoded at once.
TEST_F(RendererTest, SpritesDecodeAheadOnlyTheImagesTheyKeep) {
  sdltest::writeSolidPng(dir, "first.png", 8, 8, kRed);
  sdltest::writeSolidPng(dir, "second.png", 10, 10, kBlue);
  auto scene = tk::Scene::create(harness.director());
  tk::Sprite* sprite = scene->addChild(tk::Sprite::create(harness.director(), "first.png"));
  sprite->setTexture("second.png");
  sprite->setPosition(5, 5);
  EXPECT_EQ(sprite->contentSize(), (tk::Size{10, 10}));
  harness.director().runWithScene(std::move(scene));
  harness.step();
  expectColour(harness, 10, 2040, {0, 0, 255, 255});
  EXPECT_EQ(harness.director().textureCache().byteSize(), 10u * 10 * 4)
      << "first.png was never decoded";
}

// On fewer cores than the machine has (a cpuset, taskset) the decoding threads are as few as
// those cores allow: one beside the frame thread on a single core.
TEST_F(RendererTest, DecodingThreadsFollowTheCoresTheProcessMayUse) {
  const auto threads = [] {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks));
  };
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &all)) continue;
    CPU_SET(cpu, &one);
    break;
  }
  auto scene = tk::Scene::create(harness.director());
  for (int i = 0; i < 8; ++i) {
    const std::string name = "core" + std::to_string(i) + ".png";
    sdltest::writeSolidPng(dir, name, 64, 64, kRed);
    scene->addChild(tk::Sprite::create(harness.director(), name));
  }
  const auto before = threads();
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  harness.director().runWithScene(std::move(scene));
  harness.step();
  sched_setaffinity(0, sizeof all, &all);
  EXPECT_EQ(threads() - before, 1);
}

// The decoding threads give way to the frame thread: they run at background priority.
TEST_F(RendererTest, ImagesDecodeOnThreadsAtBackgroundPriority) {
  sdltest::writeSolidPng(dir, "ahead.png", 8, 8, kRed);
  auto scene = tk::Scene::create(harness.director());
  scene->addChild(tk::Sprite::create(harness.director(), "ahead.png"));
  harness.director().runWithScene(std::move(scene));
  harness.step();
  int inBackground = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const pid_t thread = std::stoi(task.path().filename().string());
    if (sched_getscheduler(thread) != SCHED_BATCH) continue;
    ++inBackground;
    EXPECT_NE(thread, getpid()) << "the frame thread keeps its priority";
  }
  EXPECT_GE(inBackground, 1);
}

// The harness draws lazily: a frame recorded before its sprite and texture went away
// still shows them, drawn from handles kept until the next frame.
TEST_F(RendererTest, LazyFrameOutlivesTheTexturesItShows) {
  sdltest::writeSolidPng(dir, "red.png", 10, 10, kRed);
  auto scene = tk::Scene::create(harness.director());
  tk::Sprite* sprite = scene->addChild(tk::Sprite::create(harness.director(), "red.png"));
  sprite->setPosition(5, 5);
  harness.director().runWithScene(std::move(scene));
  harness.step();
  sprite->removeFromParent();
  harness.director().textureCache().clear();
  expectColour(harness, 10, 2040, {255, 0, 0, 255});
  harness.step();
  expectColour(harness, 10, 2040, {0, 0, 0, 255});
}

// The runner drops frames in which nothing changed: the director already knows, when the
// frame is drawn, whether it was idle; a dropped frame leaves the last picture in place.
TEST_F(RendererTest, FrameFilterSeesIdleFramesAndDropsThem) {
  sdltest::writeSolidPng(dir, "red.png", 10, 10, kRed);
  auto& sdlRenderer = dynamic_cast<tk::sdl::SdlRenderer&>(renderer());
  tk::Director& director = harness.director();
  std::vector<bool> idle;
  sdlRenderer.setFrameFilter([&] {
    idle.push_back(director.frameWasIdle());
    return director.frameWasIdle();
  });
  auto scene = tk::Scene::create(harness.director());
  tk::Sprite* sprite = scene->addChild(tk::Sprite::create(harness.director(), "red.png"));
  sprite->setPosition(5, 5);
  director.runWithScene(std::move(scene));
  harness.step();
  harness.step();
  expectColour(harness, 10, 2040, {255, 0, 0, 255});
  sprite->runAction(tk::MoveTo::create(0.1f, {100, 5}));
  harness.step();
  EXPECT_EQ(idle, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(sdlRenderer.framesDrawn(), 2u);
  sdlRenderer.setFrameFilter([] { return true; });
  harness.advance(0.2f);
  expectColour(harness, 10, 2040, {255, 0, 0, 255});
}

// Textures may outlive the renderer that made them (a cache emptied late) without harm.
// Glyphs readied ahead come out as the same pixels as glyphs rendered with the font opened then.
TEST(SdlRendererText, PreparedGlyphsDrawTheSamePixelsAsFreshOnes) {
  const auto draw = [](bool prepared) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 48, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    std::vector<std::uint8_t> pixels;
    {
      tk::sdl::SdlRenderer renderer(software);
      if (prepared) renderer.prepareText("0123456789:", kFont, 20);
      auto text = renderer.renderText("00:59", kFont, 20, {255, 255, 255});
      auto* sdlText = dynamic_cast<tk::sdl::SdlTexture*>(text.get());
      if (sdlText) SDL_RenderCopy(software, sdlText->handle(), nullptr, nullptr);
      SDL_RenderPresent(software);
      const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
      pixels.assign(bytes, bytes + std::size_t(surface->pitch) * std::size_t(surface->h));
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    return pixels;
  };
  const std::vector<std::uint8_t> fresh = draw(false);
  EXPECT_TRUE(std::any_of(fresh.begin(), fresh.end(), [](std::uint8_t b) { return b > 128; }));
  EXPECT_EQ(draw(true), fresh);
}

TEST(SdlRendererLifetime, TextureOutlivesItsRenderer) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
  auto renderer = std::make_unique<tk::sdl::SdlRenderer>(software);
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  std::shared_ptr<tk::Texture> texture = renderer->textureFromSurface(pixels);
  ASSERT_TRUE(texture);
  renderer.reset();
  SDL_DestroyRenderer(software);
  texture.reset();
  SDL_FreeSurface(pixels);
  SDL_FreeSurface(surface);
}

}  // namespace
