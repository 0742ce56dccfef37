// Sprites, labels, the texture cache, asset paths and the log.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/core/application.h"
#include "toolkit/core/label.h"
#include "toolkit/core/sprite.h"
#include "toolkit_fixture.h"

namespace tk::test {
namespace {

using AssetsTest = ToolkitTest;

// The position is the centre, so the box starts half a size away: 100 - 40 = 60 and 100 - 30 = 70.
TEST_F(AssetsTest, SpriteTakesItsImageSizeAndIsCentredOnItsPosition) {
  renderer.images["piece.png"] = {80, 60};
  auto sprite = Sprite::create(director(), "piece.png");
  sprite->setPosition(100, 100);
  EXPECT_EQ(sprite->contentSize(), (Size{80, 60}));
  EXPECT_EQ(sprite->fileName(), "piece.png");
  const Rect box = sprite->boundingBox();
  EXPECT_EQ(box.origin, (Vec2{60, 70}));
}

// Changing the image replaces the content size but keeps the node's scale, so 64x32 at scale 2 is
// drawn as 128x64. Both forms of setTexture are covered, the one taking a cached texture and the
// one taking a file name.
TEST_F(AssetsTest, SetTextureShowsTheWholeNewImage) {
  renderer.images["sound_on.png"] = {50, 50};
  renderer.images["sound_off.png"] = {64, 32};
  Sprite* s = scene->addChild(Sprite::create(director(), "sound_on.png"));
  s->setScale(2);
  s->setTexture(director().textureCache().addImage("sound_off.png"));
  EXPECT_EQ(s->contentSize(), (Size{64, 32}));
  EXPECT_EQ(s->fileName(), "sound_off.png");
  EXPECT_EQ(s->scaleX(), 2);
  frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].texture, "sound_off.png");
  EXPECT_EQ(renderer.calls[0].dest.size, (Size{128, 64}));
  s->setTexture("sound_on.png");
  EXPECT_EQ(s->contentSize(), (Size{50, 50}));
}

// A missing file still yields a usable sprite, with no texture and zero size, so callers need no
// null check on the sprite itself. The failure is remembered: the second sprite causes neither
// another load nor another log line.
TEST_F(AssetsTest, MissingImageGivesAnEmptySpriteLoggedOnce) {
  Sprite* a = scene->addChild(Sprite::create(director(), "nothing.png"));
  Sprite* b = scene->addChild(Sprite::create(director(), "nothing.png"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->contentSize(), (Size{0, 0}));
  EXPECT_EQ(b->texture(), nullptr);
  frames(1);
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_EQ(renderer.imageLoads, 1) << "a failed file is not decoded again";
  int lines = 0;
  // Each comparison adds 1 or 0, which counts the lines that name the file.
  for (const auto& l : logLines) lines += l.find("nothing.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AssetsTest, TextureCacheDecodesOnceAndDropsWhatNoOneHolds) {
  renderer.images["a.png"] = {10, 10};
  renderer.images["b.png"] = {20, 10};
  auto kept = Sprite::create(director(), "a.png");
  { auto dropped = Sprite::create(director(), "b.png"); }
  auto again = Sprite::create(director(), "a.png");
  EXPECT_EQ(renderer.imageLoads, 2);
  EXPECT_EQ(kept->texture(), again->texture());
  // The dropped sprite's image is still counted, 400 + 800 bytes, because letting go of a texture
  // does not evict it. Only the sweep below does that, and it spares a.png, which two sprites
  // hold.
  EXPECT_EQ(director().textureCache().byteSize(), 10u * 10 * 4 + 20 * 10 * 4);
  director().textureCache().removeUnusedTextures();
  EXPECT_TRUE(director().textureCache().contains("a.png"));
  EXPECT_FALSE(director().textureCache().contains("b.png"));
}

// Text and colour are both changed after creation, and the one draw call must show the latest of
// each. The box is centred like a sprite's: 100 - 25 = 75 and 50 - 20 = 30.
TEST_F(AssetsTest, LabelRendersItsTextCentredAndInItsColour) {
  renderer.fonts = {"Arial.ttf"};
  Label* label = scene->addChild(Label::createWithTTF(director(), "00:00", "Arial.ttf", 40));
  label->setPosition(100, 50);
  EXPECT_EQ(label->contentSize(), (Size{50, 40}));
  EXPECT_EQ(label->boundingBox().origin, (Vec2{75, 30}));
  label->setTextColor({255, 0, 0, 255});
  label->setString("00:59");
  frames(1);
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].texture, "text:00:59");
  EXPECT_EQ(renderer.lastTextColor, (Color3B{255, 0, 0}));
  EXPECT_EQ(label->string(), "00:59");
}

TEST_F(AssetsTest, LabelWithAMissingFontDrawsNothing) {
  Label* label = scene->addChild(Label::createWithTTF(director(), "hi", "Nope.ttf", 20));
  // Two frames, so that a label retrying its font on every draw would show up as a second log
  // line.
  frames(2);
  EXPECT_EQ(label->contentSize(), (Size{0, 0}));
  EXPECT_TRUE(renderer.calls.empty());
  int lines = 0;
  for (const auto& l : logLines) lines += l.find("Nope.ttf") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

// With a backend that reads sizes from headers, images are decoded off the frame thread and
// only when something still holds them as the frame is drawn.
class DecodeAheadTest : public AssetsTest {
 protected:
  // The flag is set before a test creates any image. Tests that use AssetsTest directly do not set
  // it.
  void SetUp() override {
    AssetsTest::SetUp();
    renderer.decodesAhead = true;
  }
  // Bytes copied into textures by the copies from `first` on (all of them by default).
  std::size_t bytesCopied(std::size_t first = 0) const {
    // Passing the number of copies noted before a frame as the start gives the bytes copied by
    // that frame alone.
    std::size_t bytes = 0;
    for (std::size_t c = first; c < renderer.copies.size(); ++c) bytes += renderer.copies[c];
    return bytes;
  }
};

// Creating a sprite reads only the size, and decoding starts when the frame is drawn. By then
// nothing holds the first image, so its pixels are never needed. The zero image loads show that
// the usual whole-file load was not used either.
TEST_F(DecodeAheadTest, AnImageReplacedDuringTheBuildIsNeverDecoded) {
  renderer.images["L1_part.png"] = {40, 30};
  renderer.images["L5_part.png"] = {64, 48};
  Sprite* s = scene->addChild(Sprite::create(director(), "L1_part.png"));
  EXPECT_EQ(s->contentSize(), (Size{40, 30})) << "the size is known at once";
  s->setTexture("L5_part.png");
  EXPECT_EQ(s->contentSize(), (Size{64, 48}));
  EXPECT_TRUE(renderer.decoded().empty()) << "nothing decodes while the scene is built";
  frames(1);
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"L5_part.png"});
  EXPECT_EQ(renderer.drawnTextures(), std::vector<std::string>{"L5_part.png"});
  EXPECT_EQ(renderer.calls[0].dest.size, (Size{64, 48}));
  EXPECT_EQ(renderer.imageLoads, 0);
}

TEST_F(DecodeAheadTest, HeldImagesDecodeAheadOfTheirFirstDrawAndThenCount) {
  renderer.images["next_bg.png"] = {100, 50};
  Sprite* hidden = scene->addChild(Sprite::create(director(), "next_bg.png"));
  // A hidden sprite still holds its texture, and holding is what starts the decode, not drawing.
  hidden->setVisible(false);
  auto& cache = director().textureCache();
  EXPECT_EQ(cache.byteSize(), 0u) << "no pixels yet";
  frames(1);
  // Waits for the workers, so the checks below do not depend on thread timing. The cache counts
  // bytes only once pixels exist: 0 before, then 100 * 50 * 4 = 20,000.
  cache.finishDecodes();
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"next_bg.png"});
  EXPECT_EQ(cache.byteSize(), 100u * 50 * 4);
  EXPECT_EQ(cache.decodesRunning(), 0u);
  hidden->setVisible(true);
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), std::vector<std::string>{"next_bg.png"});
  EXPECT_EQ(renderer.decoded().size(), 1u) << "decoded once";
}

// A scene's own images become textures 512 KiB a frame while it waits behind a fade: a 3 MB
// background over six frames, not in one.
TEST_F(DecodeAheadTest, ALargeImageHeldByASceneIsCopiedAFrameShareAtATime) {
  // The share is 524,288 bytes and the image 3,145,728, exactly six shares.
  constexpr std::size_t kShare = 512 << 10, kWhole = 768u * 1024 * 4;
  renderer.uploadsInRows = true;
  renderer.images["big_bg.png"] = {768, 1024};
  Sprite* hidden = scene->addChild(Sprite::create(director(), "big_bg.png"));
  hidden->setVisible(false);
  std::vector<std::size_t> perFrame;
  // Stops after three frames that copied something, so at most half the image is in place when the
  // sprite is shown. The sleep gives the worker real time, which virtual frames do not, and ends
  // with the first copy. The limit of 2000 rounds keeps a decode that never arrives from hanging
  // the test.
  for (int i = 0; i < 2000 && perFrame.size() < 3; ++i) {  // the decode runs on a worker
    const std::size_t before = renderer.copies.size();
    frames(1);
    if (const std::size_t bytes = bytesCopied(before); bytes > 0) perFrame.push_back(bytes);
    if (perFrame.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(perFrame.size(), 3u) << "copied over many frames";
  for (std::size_t bytes : perFrame) EXPECT_LE(bytes, kShare);
  EXPECT_EQ(renderer.drawnTextures(), std::vector<std::string>{}) << "still hidden";
  hidden->setVisible(true);
  // Drawing cannot wait for further shares, so this frame may exceed the limit. The total below
  // shows that no row was copied twice.
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), std::vector<std::string>{"big_bg.png"})
      << "the rest copied when it is first drawn";
  EXPECT_EQ(bytesCopied(), kWhole);
}

// The size comes from the header and survives the failed decode, so layout is unaffected while
// drawing is skipped. Two sprites over two frames share a single decode attempt and a single log
// line.
TEST_F(DecodeAheadTest, BrokenPixelsAreLoggedOnceAndDrawNothing) {
  renderer.images["torn.png"] = {20, 20};
  renderer.brokenPixels = {"torn.png"};
  Sprite* a = scene->addChild(Sprite::create(director(), "torn.png"));
  scene->addChild(Sprite::create(director(), "torn.png"));
  EXPECT_EQ(a->contentSize(), (Size{20, 20})) << "the header was sound";
  frames(2);
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_EQ(renderer.decoded().size(), 1u);
  int lines = 0;
  for (const auto& l : logLines) lines += l.find("torn.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(DecodeAheadTest, MissingFilesAndTexturesKeptPastTheRendererBehaveAsBefore) {
  Sprite* missing = scene->addChild(Sprite::create(director(), "nowhere.png"));
  EXPECT_EQ(missing->texture(), nullptr);
  EXPECT_EQ(renderer.imageLoads, 1) << "the usual load reports the missing file";
  renderer.images["kept.png"] = {8, 8};
  auto kept = Sprite::create(director(), "kept.png");
  director().textureCache().setRenderer(nullptr);
  director().setRenderer(nullptr);
  // A second renderer stands in for one made after the first is gone. The sprite may outlive its
  // renderer, but its texture must not be used with another.
  RecordingRenderer other;
  kept->draw(other, Affine{}, 255);
  EXPECT_TRUE(other.calls.empty()) << "a texture of a renderer that is gone draws nothing";
}

// Prefetched images decode on the workers while the current scene runs and become textures
// in the frames' spare share, ready for the scene that asks for them.
class PrefetchTest : public DecodeAheadTest {
 protected:
  TextureCache& cache() { return director().textureCache(); }
  // Frames enough for a prefetch to start and finish (a scene change's worth and more).
  void settle() {
    // Finishing the decodes after every frame lets the next frame pick up their results, so
    // progress depends on the number of frames and not on how fast the workers are.
    for (int i = 0; i < 80; ++i) {
      frames(1);
      cache().finishDecodes();
    }
  }
  int linesNaming(const std::string& name) const {
    int n = 0;
    for (const auto& l : logLines) n += l.find(name) != std::string::npos;
    return n;
  }
};

// Follows one prefetched image through its life: asked for, decoded after the scene's own, held
// through a sweep, then taken over by a sprite.
TEST_F(PrefetchTest, APrefetchedImageDecodesAfterTheScenesOwnAndIsHandedOutWithoutDecodingAgain) {
  renderer.images["own.png"] = {10, 10};
  renderer.images["L2_bg.png"] = {60, 50};
  Sprite* own = scene->addChild(Sprite::create(director(), "own.png"));
  cache().prefetch({"L2_bg.png"});
  EXPECT_TRUE(renderer.decoded().empty()) << "asking for a prefetch decodes nothing at once";
  frames(1);
  cache().finishDecodes();
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"own.png"})
      << "the prefetch waits for the scene change";
  settle();
  EXPECT_EQ(renderer.decoded(), (std::vector<std::string>{"own.png", "L2_bg.png"}));
  EXPECT_EQ(cache().byteSize(), 10u * 10 * 4 + 60u * 50 * 4) << "made into a texture ahead";
  EXPECT_EQ(cache().prefetchedBytes(), 60u * 50 * 4);
  EXPECT_EQ(cache().decodesRunning(), 0u) << "no scene waits for it";
  // No sprite uses the image yet, so without the prefetch's own hold this sweep would throw the
  // work away.
  cache().removeUnusedTextures();
  ASSERT_TRUE(cache().contains("L2_bg.png")) << "the prefetch holds it";

  own->setTexture("L2_bg.png");
  EXPECT_EQ(own->contentSize(), (Size{60, 50}));
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), std::vector<std::string>{"L2_bg.png"});
  EXPECT_EQ(renderer.decoded().size(), 2u) << "decoded once";
  // Once a scene takes the image it no longer counts as prefetched. The total stays at 400 +
  // 12,000 bytes, since own.png remains cached until the next sweep.
  EXPECT_EQ(cache().prefetchedBytes(), 0u);
  EXPECT_EQ(cache().byteSize(), 10u * 10 * 4 + 60u * 50 * 4);
}

// The switch for measuring what the prefetch gains: a cache with it off reads and decodes
// only what the scenes ask for.
TEST_F(PrefetchTest, SwitchedOffItFetchesNothing) {
  renderer.images["own.png"] = {10, 10};
  renderer.images["L2_bg.png"] = {60, 50};
  // A separate cache on the same asset folder. The director's frames are not used here, so
  // decodeAhead is called by hand, as often as settle runs frames.
  TextureCache off(director().assets());
  off.setPrefetching(false);
  off.setRenderer(&renderer);
  // The result is kept because only held images are decoded; dropping it would leave nothing to
  // compare the prefetch with.
  const auto own = off.addImage("own.png");
  off.prefetch({"L2_bg.png"});
  for (int i = 0; i < 80; ++i) off.decodeAhead();
  off.finishDecodes();
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"own.png"});
  EXPECT_TRUE(off.prefetched().empty());
  EXPECT_FALSE(off.contains("L2_bg.png"));
  off.setRenderer(nullptr);
}

TEST_F(PrefetchTest, EveryPrefetchedImageBecomesATextureOneFrameShareAfterAnother) {
  const std::vector<std::string> names{"p1.png", "p2.png", "p3.png", "p4.png"};
  // At 360,000 bytes each image is larger than a frame's share of 262,144, so a rule that admits
  // only images that fit would never finish any of them.
  for (const std::string& name : names) renderer.images[name] = {300, 300};  // 360 kB each
  cache().prefetch(names);
  settle();
  EXPECT_EQ(cache().byteSize(), 4u * 300 * 300 * 4)
      << "all of them, not only the first frame's share";
  EXPECT_EQ(cache().prefetchedBytes(), 4u * 300 * 300 * 4);
}

// A background of 768x1024 is 3 MB; a frame's share of the prefetch is 256 KiB.
TEST_F(PrefetchTest, ALargeImageIsCopiedAFrameShareAtATimeUnlessASceneAsksForItFirst) {
  // The image is twelve shares of 262,144 bytes.
  constexpr std::size_t kShare = 256 << 10, kWhole = 768u * 1024 * 4;
  renderer.uploadsInRows = true;
  renderer.images["big_bg.png"] = {768, 1024};
  cache().prefetch({"big_bg.png"});
  std::vector<std::size_t> perFrame;
  // Four copying frames are enough to see the limit, and leave at least eight of the twelve shares
  // for the sprite below. The early frames copy nothing, as the prefetch has not begun.
  for (int i = 0; i < 80 && perFrame.size() < 4; ++i) {
    const std::size_t before = renderer.copies.size();
    frames(1);
    cache().finishDecodes();
    if (const std::size_t bytes = bytesCopied(before); bytes > 0) perFrame.push_back(bytes);
  }
  ASSERT_EQ(perFrame.size(), 4u) << "copied over many frames";
  for (std::size_t bytes : perFrame) EXPECT_LE(bytes, kShare);
  // Bytes count only when the texture is complete, so a partly copied image adds nothing yet.
  EXPECT_EQ(cache().byteSize(), 0u) << "not handed out half copied";

  Sprite* sprite = scene->addChild(Sprite::create(director(), "big_bg.png"));
  EXPECT_EQ(sprite->contentSize(), (Size{768, 1024}));
  // The scene needs the image now, so the remaining rows go in one frame. The copies already made
  // are kept: the total is the image once, from one decode.
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), std::vector<std::string>{"big_bg.png"})
      << "the rest copied at once";
  EXPECT_EQ(bytesCopied(), kWhole);
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"big_bg.png"});
}

// A header read costs its whole file: the prefetch's are read on the workers, the frame
// thread only takes their sizes.
TEST_F(PrefetchTest, ReadsItsHeadersOnTheWorkers) {
  // Eight size reads for eight images also show that no header is read twice. The first comes from
  // the sprite, created before the prefetch is asked for, and must be on this thread because its
  // size is needed at once.
  std::vector<std::string> names;
  for (int i = 1; i <= 7; ++i) {
    names.push_back("head" + std::to_string(i) + ".png");
    renderer.images[names.back()] = {8, 8};
  }
  renderer.images["own.png"] = {8, 8};
  scene->addChild(Sprite::create(director(), "own.png"));
  cache().prefetch(names);
  settle();
  const std::vector<std::thread::id> threads = renderer.sizeReadThreads();
  ASSERT_EQ(threads.size(), 8u);
  EXPECT_EQ(threads[0], std::this_thread::get_id()) << "a scene's own image is sized at once";
  for (std::size_t i = 1; i < threads.size(); ++i)
    EXPECT_NE(threads[i], std::this_thread::get_id()) << "prefetched header " << i;
  // The cache lists its prefetched names in sorted order, so the expectation is sorted too.
  EXPECT_EQ(cache().prefetched(), [&] {
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }());
  EXPECT_EQ(renderer.decoded().size(), 8u) << "every prefetched image decoded once";
}

// A scene that asks for an image whose header the prefetch is still reading waits for that
// read instead of reading the file again.
TEST_F(PrefetchTest, ASceneTakesTheSizeOfAHeaderReadStillRunning) {
  renderer.images["soon.png"] = {12, 9};
  // Slows the worker's read so that it can still be running when the sprite asks for the size. For
  // the same reason the frames below are run without settle, which would wait for the workers.
  renderer.workerSizeReadTime = std::chrono::milliseconds(100);
  cache().prefetch({"soon.png"});
  frames(40);  // the prefetch has begun
  Sprite* sprite = scene->addChild(Sprite::create(director(), "soon.png"));
  EXPECT_EQ(sprite->contentSize(), (Size{12, 9}));
  settle();
  // One read in all: the sprite took the worker's result, and the prefetch did not start over
  // afterwards.
  EXPECT_EQ(renderer.sizeReads(), 1);
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"soon.png"});
}

// A header costs its whole file: each is read once, whether a scene or a prefetch comes back
// to the image, until the cache is cleared.
TEST_F(PrefetchTest, AnImagesHeaderIsReadOnceUntilClear) {
  std::vector<std::string> names;
  for (int i = 1; i <= 7; ++i) {
    names.push_back("again" + std::to_string(i) + ".png");
    renderer.images[names.back()] = {8, 6};
  }
  // The order matters. A sweep removes only what nothing holds, so the sprites and the prefetch
  // must let go first. The assertion leaves only this lambda when it fails, not the test.
  const auto dropEverything = [&] {
    while (!scene->children().empty()) scene->children().back()->removeFromParent();
    cache().prefetch({});
    cache().removeUnusedTextures();
    ASSERT_EQ(cache().count(), 0u);
  };
  scene->addChild(Sprite::create(director(), names[0]));
  cache().prefetch(names);
  settle();
  // Seven reads for seven images, although the first was asked for by both a sprite and the
  // prefetch.
  EXPECT_EQ(renderer.sizeReads(), 7);
  dropEverything();

  cache().prefetch(names);
  // Keeps only the frames in which decoding started. The single entry of 7 means that the sizes
  // were remembered even though the textures were gone; headers still to be read would have spread
  // the starts.
  std::vector<std::size_t> startedPerFrame;
  for (int i = 0; i < 45; ++i) {
    const std::size_t before = renderer.decoded().size();
    frames(1);
    cache().finishDecodes();
    if (renderer.decoded().size() > before)
      startedPerFrame.push_back(renderer.decoded().size() - before);
  }
  EXPECT_EQ(startedPerFrame, std::vector<std::size_t>{7})
      << "with no header to read, all start at once";
  dropEverything();

  Sprite* sprite = scene->addChild(Sprite::create(director(), names[1]));
  EXPECT_EQ(sprite->contentSize(), (Size{8, 6}));
  // Still seven after a second prefetch and a new sprite. Clearing forgets the sizes, so the next
  // sprite makes it eight.
  EXPECT_EQ(renderer.sizeReads(), 7);

  cache().clear();
  scene->addChild(Sprite::create(director(), names[2]));
  EXPECT_EQ(renderer.sizeReads(), 8);
}

// Giving back a large buffer can cost a frame a millisecond: the workers do it.
TEST_F(PrefetchTest, DecodedPixelsAreFreedOffTheDrawingThread) {
  renderer.images["own.png"] = {10, 10};
  renderer.images["ahead.png"] = {10, 10};
  scene->addChild(Sprite::create(director(), "own.png"));
  cache().prefetch({"ahead.png"});
  settle();
  ASSERT_EQ(cache().byteSize(), 2u * 10 * 10 * 4) << "both made into textures";
  // Because clear waits, both buffers have been given back before the list of threads is read. The
  // list is written by the workers, hence the lock.
  cache().clear();  // waits for the workers
  std::lock_guard lock(renderer.freed->mutex);
  ASSERT_EQ(renderer.freed->threads.size(), 2u);
  for (std::thread::id freedOn : renderer.freed->threads)
    EXPECT_NE(freedOn, std::this_thread::get_id());
}

// Four cases in one change of prefetch: a.png is only in the old list and goes at once, b.png is
// in both and stays, c.png is new, and held.png leaves the list but survives through its sprite.
TEST_F(PrefetchTest, ANewPrefetchDropsWhatOnlyTheOldOneHeld) {
  for (const char* name : {"a.png", "b.png", "c.png", "held.png"}) renderer.images[name] = {8, 8};
  cache().prefetch({"a.png", "b.png", "held.png"});
  settle();
  auto holder = Sprite::create(director(), "held.png");
  cache().prefetch({"b.png", "c.png"});
  EXPECT_FALSE(cache().contains("a.png"));
  EXPECT_TRUE(cache().contains("held.png")) << "a sprite still holds it";
  settle();
  EXPECT_EQ(cache().prefetched(), (std::vector<std::string>{"b.png", "c.png"}));
  const std::vector<std::string> decoded = renderer.decoded();
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "b.png"), 1) << "kept, not decoded again";
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "c.png"), 1);
  // Only b.png and c.png count, 256 bytes each; held.png now belongs to its sprite alone.
  EXPECT_EQ(cache().prefetchedBytes(), 2u * 8 * 8 * 4);
  // An empty list releases the whole prefetch without a separate sweep.
  cache().prefetch({});
  EXPECT_EQ(cache().count(), 1u) << "only the held image is left";
}

// A prefetch is only a guess at what comes next, so its failures stay silent until a scene really
// asks for the image.
TEST_F(PrefetchTest, MissingAndBrokenFilesAreReportedOnceWhenAskedFor) {
  renderer.images["torn_ahead.png"] = {20, 20};
  renderer.brokenPixels = {"torn_ahead.png"};
  cache().prefetch({"gone_ahead.png", "torn_ahead.png"});
  settle();
  EXPECT_EQ(linesNaming("gone_ahead.png") + linesNaming("torn_ahead.png"), 0)
      << "nothing is reported before it is asked for";
  EXPECT_EQ(renderer.imageLoads, 0);
  // The second round asks for the same two files again, by sprite and by prefetch. Failures must
  // be remembered across both, or the log lines and the decode of the torn file would double.
  for (int round = 0; round < 2; ++round) {
    scene->addChild(Sprite::create(director(), "gone_ahead.png"));
    Sprite* torn = scene->addChild(Sprite::create(director(), "torn_ahead.png"));
    EXPECT_EQ(torn->contentSize(), (Size{20, 20}));
    frames(2);
    cache().prefetch({"gone_ahead.png", "torn_ahead.png"});
    settle();
  }
  EXPECT_EQ(linesNaming("gone_ahead.png"), 1);
  EXPECT_EQ(linesNaming("torn_ahead.png"), 1);
  const std::vector<std::string> decoded = renderer.decoded();
  EXPECT_EQ(std::count(decoded.begin(), decoded.end(), "torn_ahead.png"), 1);
}

// On a browser's first load the next screen's files may still be streaming in when the
// prefetch for it is asked for: they wait in it, and are decoded once they are there.
TEST_F(PrefetchTest, AFileStillArrivingIsPrefetchedOnceItIsThere) {
  // While the name is listed as arriving, its absence is no failure: the prefetch keeps it waiting
  // and logs nothing.
  director().assets().setArriving({"late.png"});
  cache().prefetch({"late.png"});
  settle();
  EXPECT_TRUE(renderer.decoded().empty());
  renderer.images["late.png"] = {30, 20};
  // Emptying the list ends the wait. The prefetch is not asked for again, so the decode that
  // follows comes from the request made before the file was there.
  director().assets().setArriving({});  // the package is in
  settle();
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"late.png"});
  EXPECT_EQ(cache().prefetchedBytes(), 30u * 20 * 4);
  EXPECT_EQ(linesNaming("late.png"), 0);
}

TEST_F(PrefetchTest, NoPrefetchOutlivesClear) {
  renderer.images["a.png"] = {8, 8};
  renderer.images["b.png"] = {8, 8};
  cache().prefetch({"a.png"});
  settle();
  // a.png is already a texture and b.png has not started, so the clear meets both a finished and a
  // waiting entry.
  cache().prefetch({"a.png", "b.png"});  // b waits for its turn
  cache().clear();
  EXPECT_EQ(cache().count(), 0u);
  EXPECT_TRUE(cache().prefetched().empty());
  EXPECT_EQ(cache().prefetchedBytes(), 0u);
  // Gives a surviving request time to show itself. Nothing new is decoded, and a.png is not
  // fetched again.
  settle();
  EXPECT_EQ(renderer.decoded(), std::vector<std::string>{"a.png"})
      << "a queued prefetch went with the clear";
  EXPECT_EQ(cache().count(), 0u);
}

// This fixture leaves decodesAhead unset, so an image could only be had by a full load on the
// frame thread. Prefetching then would cause the very hitch it is meant to avoid, so the request
// is ignored.
TEST_F(AssetsTest, WithoutHeaderSizesPrefetchDoesNothing) {
  renderer.images["a.png"] = {8, 8};
  director().textureCache().prefetch({"a.png"});
  frames(40);
  EXPECT_EQ(renderer.imageLoads, 0) << "nothing is decoded on the frame thread ahead of time";
  EXPECT_FALSE(director().textureCache().contains("a.png"));
}

// A slash is added only where the root lacks one, and an empty root gives the bare name, not a
// path from the file system's root.
TEST(Files, AssetPathJoinsRootAndName) {
  AssetFolder assets;
  assets.setRoot("/data/assets");
  EXPECT_EQ(assets.path("Button Tap.wav"), "/data/assets/Button Tap.wav");
  assets.setRoot("/data/assets/");
  EXPECT_EQ(assets.path("a.png"), "/data/assets/a.png");
  assets.setRoot("");
  EXPECT_EQ(assets.path("a.png"), "a.png");
}

TEST(Log, LinesReachTheSinkAndBadAssetsAreReportedOnce) {
  std::vector<std::string> lines;
  setLogToStderr(false);
  setLogSink([&](const std::string& l) { lines.push_back(l); });
  log("x==>%f,y==>%f", 1.5, 2.0);
  AssetFolder assets;
  assets.reportBad("gone.png", "not found");
  assets.reportBad("gone.png", "not found");
  EXPECT_EQ(format("Next : %d", 3), "Next : 3");
  // Long enough to show that a line is not cut off at some small fixed buffer size.
  std::string longText(1000, 'a');
  log("%s", longText.c_str());
  // The sink refers to the local vector, so it must be removed before the test ends, or a later
  // log line would write to a vector that is gone. Three lines are expected: the two log calls and
  // one report, as format only returns its text.
  setLogSink({});
  setLogToStderr(true);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "x==>1.500000,y==>2.000000");
  EXPECT_EQ(lines[1], "missing or broken asset: gone.png (not found)");
  EXPECT_EQ(lines[2], longText);
}

TEST(Log, StderrLinesCarryTheTagTheGameGives) {
  ::testing::internal::CaptureStderr();
  log("touch cancelled");
  setLogTag("ninepiece");
  log("touch cancelled");
  // The tag is global and would otherwise appear in the output of later tests.
  setLogTag("");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "touch cancelled\nninepiece: touch cancelled\n");
}

// Counts nothing itself; the empty callbacks leave ownership as the only thing under test.
class CountingApp : public Application {
 public:
  bool applicationDidFinishLaunching(tk::Director& /*director*/) override { return true; }
  void applicationDidEnterBackground(tk::Director& /*director*/) override {}
  void applicationWillEnterForeground(tk::Director& /*director*/) override {}
};

// A counting application that notes its own destruction.
class NotingApp : public CountingApp {
 public:
  explicit NotingApp(int& destroyed) : destroyed_(destroyed) {}
  ~NotingApp() override { ++destroyed_; }

 private:
  // Refers to the test's counter, which must outlive the app; the test ends the last instance
  // before it returns.
  int& destroyed_;
};

TEST(ApplicationBase, InstallTakesOwnershipAndDestroyInstanceEndsIt) {
  EXPECT_EQ(Application::instance(), nullptr);
  CountingApp constructed;  // constructing one installs nothing
  EXPECT_EQ(Application::instance(), nullptr);
  int destroyed = 0;
  auto* first = Application::install(std::make_unique<NotingApp>(destroyed));
  EXPECT_EQ(Application::instance(), first);
  // From here on first points to a destroyed object and must not be used.
  auto* second = Application::install(std::make_unique<NotingApp>(destroyed));
  EXPECT_EQ(destroyed, 1) << "installing another destroys the first";
  EXPECT_EQ(Application::instance(), second);
  Application::destroyInstance();
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(Application::instance(), nullptr);
}

}  // namespace
}  // namespace tk::test
