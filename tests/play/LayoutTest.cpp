// What a freshly built play scene shows: every element's image, place, layer, size and
// look on a phone and a tablet, the level art chosen by IMG_CHANGE, and the sound state
// chosen by MUSIC.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "play/BoardPositions.h"
#include "play/TrayArrangements.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/renderer.h"
#include "toolkit/core/sprite.h"

namespace {

using Control = PlayDriver::Control;

// One row of the layout table: a sprite of the running scene beside the literals it should match.
// The scene owns the sprite, so a row is of no use once that scene is gone.
struct Expected {
  std::string what;
  const tk::Sprite* sprite;
  std::string file;
  tk::Vec2 design;  // centre in design points, scaled by sx, sy on screen
  int z;
  std::uint8_t opacity;
  bool visible;
};

// Pads to the width used in the art file names: 7 gives "07", while 10 and above stay as they are.
std::string twoDigits(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

// Pairs the driver's live sprites with their expected values. The file names are those of level 1,
// so only a level 1 scene can be checked against them; looks() takes just the name and the sprite
// from each row and works for other levels.
std::vector<Expected> expectedElements(const PlayDriver& d) {
  // The tray arrangement is drawn at random, so the small parts' places come from the scene, not
  // from literals. trayHome() is already scaled, so it is divided back to design points here: on
  // the phone a tray x of 200 reads as 150, and 150 / 0.75 is 200 again.
  const tk::Vec2 scale = d.screenScale();
  std::vector<Expected> rows = {
      {"guide", d.guide(), "L1_bg.png", {383.001221f, 425.14267f}, 5, 75, true},
      {"home", d.control(Control::Home), "home.png", {220, 62}, 2, 255, true},
      {"restart", d.control(Control::Restart), "RestartBtn.png", {80, 62}, 2, 255, true},
      {"pause", d.control(Control::Pause), "pauseBtn.png", {549, 62}, 100, 255, true},
      {"clock frame", d.clockFrame(), "time.png", {384, 62}, 100, 255, true},
      {"sound", d.control(Control::Sound), "sound_on.png", {686, 62}, 100, 255, true},
      {"drag probe", d.probe(), "dot.png", {10000, 10000}, 0, 0, true},
  };
  for (int k = 1; k <= 9; ++k) {
    // Pieces count from 1, the table from 0.
    const tk::Vec2 board = BOARD_POSITIONS[k - 1];
    rows.push_back({"small " + std::to_string(k),
                    d.smallPart(k),
                    "L1_puzzle_small_parts_" + twoDigits(k) + ".png",
                    {d.trayHome(k).x / scale.x, d.trayHome(k).y / scale.y},
                    60,
                    255,
                    true});
    // The big part is built in its final place above the small ones (65 over 60) but hidden until
    // its piece is placed.
    rows.push_back({"big " + std::to_string(k), d.bigPart(k),
                    "L1_puzzle_big_parts_" + twoDigits(k) + ".png", board, 65, 255, false});
    // Targets, like the drag probe, are flagged visible but have opacity 0, so they are part of
    // the scene without being seen.
    rows.push_back({"target " + std::to_string(k), d.target(k), "dot.png", board, 2, 0, true});
  }
  return rows;
}

class LayoutTest : public ::testing::TestWithParam<Device> {};

TEST_P(LayoutTest, EveryElementHasItsImagePlaceLayerScaleAndLook) {
  const Device& device = GetParam();
  PlayFixture f(device);
  // The driver may be made before the level, because it looks the scene up on each call; reading
  // from it before startLevel() would throw.
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(1);
  ASSERT_NE(l, nullptr);
  // The fixed-height fit leaves the vertical scale at 1 on both devices, so only x is squeezed.
  const float sx = device.sx, sy = 1.0f;
  EXPECT_FLOAT_EQ(d.screenScale().x, sx);
  EXPECT_FLOAT_EQ(d.screenScale().y, sy);

  for (const Expected& e : expectedElements(d)) {
    SCOPED_TRACE(e.what);
    // Fatal, because the lines below dereference the sprite.
    ASSERT_NE(e.sprite, nullptr);
    EXPECT_EQ(e.sprite->parent(), l);
    EXPECT_EQ(e.sprite->fileName(), e.file);
    EXPECT_FLOAT_EQ(e.sprite->position().x, e.design.x * sx);
    EXPECT_FLOAT_EQ(e.sprite->position().y, e.design.y * sy);
    EXPECT_EQ(e.sprite->localZOrder(), e.z);
    EXPECT_FLOAT_EQ(e.sprite->scaleX(), sx);
    EXPECT_FLOAT_EQ(e.sprite->scaleY(), sy);
    EXPECT_EQ(e.sprite->opacity(), e.opacity);
    EXPECT_EQ(e.sprite->isVisible(), e.visible);
  }

  // The background fills the visible area from its centre.
  const tk::Size visible = f.harness().director().visibleSize();
  // 768 * 0.75 = 576 points on the phone, which puts the background's centre at x 288; the tablet
  // keeps 768 and 384.
  EXPECT_FLOAT_EQ(visible.width, 768 * sx);
  EXPECT_EQ(d.background()->fileName(), "playarea_bg.png");
  EXPECT_EQ(d.background()->position(), (tk::Vec2{visible.width / 2, visible.height / 2}));
  EXPECT_EQ(d.background()->localZOrder(), 0);
  EXPECT_FLOAT_EQ(d.background()->scaleX(), sx);

  // The clock is squeezed like everything else.
  const tk::Label* clock = d.clockLabel();
  EXPECT_EQ(clock->string(), "00:00");
  EXPECT_EQ(clock->fontName(), "Arial.ttf");
  EXPECT_FLOAT_EQ(clock->fontSize(), 20);
  EXPECT_EQ(clock->textColor(), (tk::Color4B{255, 255, 255, 255}));
  EXPECT_FLOAT_EQ(clock->position().x, 384 * sx);
  EXPECT_FLOAT_EQ(clock->position().y, 64 * sy);
  EXPECT_EQ(clock->localZOrder(), 101);
  EXPECT_FLOAT_EQ(clock->scaleX(), sx);
  EXPECT_FLOAT_EQ(clock->scaleY(), sy);

  // The drop targets are as large as the probe: "dot.png" at the screen scale.
  const tk::Rect probe = d.probe()->boundingBox();
  // Without this check, two empty boxes would pass the size comparison below.
  EXPECT_GT(probe.size.width, 0);
  EXPECT_EQ(d.target(5)->boundingBox().size, probe.size);

  // From here on, the state before the first tick: nothing is held or placed and no popup has
  // opened, yet the timer is already scheduled.
  EXPECT_EQ(d.secondsLeft(), 120);
  EXPECT_EQ(d.secondsShown(), 0);
  EXPECT_EQ(d.held(), 0);
  EXPECT_EQ(d.placedCount(), 0);
  const PlayDriver::Popup none = d.popup();
  EXPECT_EQ(none.background, nullptr);
  EXPECT_EQ(none.button, nullptr);
  EXPECT_EQ(none.second, nullptr);
  EXPECT_EQ(none.menu, nullptr);
  EXPECT_EQ(none.title, nullptr);
  EXPECT_TRUE(d.clockRunning());
}

// Equal z-orders draw in the order the build added them, so this is what lies on top.
TEST_P(LayoutTest, ChildrenDrawInBuildOrderWithinEachLayer) {
  PlayFixture f(GetParam());
  PlayDriver d = f.driver();
  LevelScene1* l = f.startLevel(3);
  // Compared by pointer, so every child must be the very node the scene's field names. The list
  // holds 36 nodes, and one extra or missing child fails the test. Its z-orders never fall,
  // running from 0 to 101, so what it pins down is the order among equals, such as the home
  // control before the targets at z 2.
  std::vector<const tk::Node*> expected = {d.background(), d.probe(), d.control(Control::Home),
                                           d.control(Control::Restart)};
  for (int k = 1; k <= 9; ++k) expected.push_back(d.target(k));
  expected.push_back(d.guide());
  for (int k = 1; k <= 9; ++k) expected.push_back(d.smallPart(k));
  for (int k = 1; k <= 9; ++k) expected.push_back(d.bigPart(k));
  expected.insert(expected.end(), {d.control(Control::Pause), d.clockFrame(),
                                   d.control(Control::Sound), d.clockLabel()});

  std::vector<const tk::Node*> actual;
  // Plain pointers are enough for comparing; the layer keeps ownership.
  for (const auto& child : l->children()) actual.push_back(child.get());
  EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Devices, LayoutTest, ::testing::Values(kPhone, kTablet),
                         [](const auto& info) { return std::string(info.param.name); });

// The value put in IMG_CHANGE and the level whose art should then appear.
struct ArtCase {
  int imgChange;
  int shownLevel;
};
// GoogleTest calls this to name the case in failure messages instead of dumping its bytes.
void PrintTo(const ArtCase& c, std::ostream* out) { *out << "IMG_CHANGE " << c.imgChange; }

class LevelArtTest : public ::testing::TestWithParam<ArtCase> {};

TEST_P(LevelArtTest, ShowsTheChosenLevelOrLevelOneOutsideTheRange) {
  PlayFixture f;
  PlayDriver d = f.driver();
  // startLevel() stores the number in IMG_CHANGE before building, which is how the case reaches
  // the scene.
  f.startLevel(GetParam().imgChange);
  const std::string n = std::to_string(GetParam().shownLevel);
  EXPECT_EQ(d.guide()->fileName(), "L" + n + "_bg.png");
  EXPECT_EQ(d.guide()->opacity(), 75);
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    const tk::Sprite* small = d.smallPart(k);
    const tk::Sprite* big = d.bigPart(k);
    EXPECT_EQ(small->fileName(), "L" + n + "_puzzle_small_parts_" + twoDigits(k) + ".png");
    EXPECT_EQ(big->fileName(), "L" + n + "_puzzle_big_parts_" + twoDigits(k) + ".png");
    // Fatal, since the next line reads the texture's size.
    ASSERT_NE(small->texture(), nullptr);
    // The content size is the image's own size, before the screen scale is applied.
    EXPECT_EQ(small->contentSize(), small->texture()->size());
    EXPECT_FALSE(big->isVisible());
    EXPECT_EQ(big->localZOrder(), 65);
    EXPECT_EQ(small->localZOrder(), 60);
  }
  // The fallback affects only what is shown: after building with 25 the scene has level 1 art, but
  // IMG_CHANGE is still 25.
  EXPECT_EQ(IMG_CHANGE, GetParam().imgChange);
}

// 1 and 24 are the ends of the range, 0 and 25 lie just outside it and fall back to level 1, and
// 12 stands for the middle.
INSTANTIATE_TEST_SUITE_P(ImgChange, LevelArtTest,
                         ::testing::Values(ArtCase{0, 1}, ArtCase{1, 1}, ArtCase{12, 12},
                                           ArtCase{24, 24}, ArtCase{25, 1}),
                         [](const auto& info) {
                           return "IMG_CHANGE_" + std::to_string(info.param.imgChange);
                         });

// A value of MUSIC, the switch image it gives, and the exact audio calls the build should make, in
// order.
struct SoundCase {
  int music;
  const char* switchImage;
  std::vector<tk::testing::AudioCall> calls;
};
void PrintTo(const SoundCase& c, std::ostream* out) { *out << "MUSIC " << c.music; }

class BuildSoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(BuildSoundTest, SwitchImageAndAudioFollowMusic) {
  PlayFixture f;
  // Set after the fixture, whose constructor puts MUSIC back to 1, and before startLevel(), whose
  // build reads it.
  MUSIC = GetParam().music;
  // Drops calls recorded so far, so the comparison below sees only those of the build.
  f.harness().clearAudio();
  f.startLevel(2);
  EXPECT_EQ(f.driver().control(Control::Sound)->fileName(), GetParam().switchImage);
  EXPECT_EQ(f.harness().audioCalls(), GetParam().calls);
  EXPECT_EQ(MUSIC, GetParam().music);
}

// The order counts, because the lists are compared as whole vectors: effects first, then
// background music.
const std::vector<tk::testing::AudioCall> kSoundOnBuild = {call("resumeAllEffects"),
                                                           call("resumeBackgroundMusic")};
const std::vector<tk::testing::AudioCall> kSoundOffBuild = {call("stopAllEffects"),
                                                            call("stopBackgroundMusic")};

// The case 2 shows that sound is on for 1 and not simply for any value other than 0.
INSTANTIATE_TEST_SUITE_P(Music, BuildSoundTest,
                         ::testing::Values(SoundCase{1, "sound_on.png", kSoundOnBuild},
                                           SoundCase{0, "sound_off.png", kSoundOffBuild},
                                           SoundCase{2, "sound_off.png", kSoundOffBuild}),
                         [](const auto& info) {
                           return "MUSIC_" + std::to_string(info.param.music);
                         });

// What a child sees of one element, copied out so it outlives the scene.
struct Look {
  std::string what, file;
  tk::Vec2 position;
  int z;
  float scaleX, scaleY;
  std::uint8_t opacity;
  bool visible;
  // Compares floats exactly, which suits two builds that should compute the same values in the
  // same way.
  bool operator==(const Look&) const = default;
};
// Opacity is cast to int because a uint8_t would be streamed as a character.
void PrintTo(const Look& l, std::ostream* out) {
  *out << l.what << ": " << l.file << " at (" << l.position.x << ", " << l.position.y << ") z "
       << l.z << " scale (" << l.scaleX << ", " << l.scaleY << ") opacity " << int(l.opacity)
       << (l.visible ? " shown" : " hidden");
}

// Copies the actual state of each element in the table; the expected values in the rows are
// ignored. Without the tray, rows whose name starts with "small" are skipped, leaving 25 of 34,
// since those places change with each draw.
std::vector<Look> looks(const PlayDriver& d, bool withTray) {
  std::vector<Look> out;
  for (const Expected& e : expectedElements(d)) {
    if (!withTray && e.what.rfind("small", 0) == 0) continue;
    const tk::Sprite* s = e.sprite;
    out.push_back({e.what, s->fileName(), s->position(), s->localZOrder(), s->scaleX(), s->scaleY(),
                   s->opacity(), s->isVisible()});
  }
  return out;
}

// Where the nine pieces wait in the tray.
std::vector<tk::Vec2> trayHomes(const PlayDriver& d) {
  // World points, with piece k at index k - 1.
  std::vector<tk::Vec2> homes;
  for (int k = 1; k <= 9; ++k) homes.push_back(d.trayHome(k));
  return homes;
}

// The restart control builds a second scene: a fresh draw of the tray, the same board.
TEST(RebuildTest, RestartDrawsTheTrayAgainAndKeepsBoardAndArt) {
  PlayFixture f;
  PlayDriver d = f.driver();
  // Draws 0 and 5 select arrangements 1 and 6, so the two trays differ for certain. A third draw
  // would make at() throw.
  std::vector<std::uint32_t> draws = {0, 5};
  std::size_t next = 0;
  setTrayRandomSource([&] { return draws.at(next++); });
  LevelScene1* first = f.startLevel(7);
  // Taken as copies before the restart, because the first scene's sprites do not outlive it.
  const std::vector<Look> boardBefore = looks(d, false);
  const std::vector<tk::Vec2> trayBefore = trayHomes(d);
  std::vector<std::string> smallFiles;
  for (int k = 1; k <= 9; ++k) smallFiles.push_back(d.smallPart(k)->fileName());

  d.tap(Control::Restart);
  f.finishSceneChange();
  ASSERT_NE(f.play(), nullptr);
  ASSERT_NE(f.play(), first);
  // Exactly one draw for each of the two builds.
  EXPECT_EQ(next, 2u);
  EXPECT_EQ(IMG_CHANGE, 7);
  EXPECT_NE(trayHomes(d), trayBefore);
  EXPECT_EQ(looks(d, false), boardBefore);
  // Each piece keeps its own image; only its place in the tray may change.
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(d.smallPart(k)->fileName(), smallFiles[k - 1]);
}

// Without a test source the draw comes from arc4random: twenty builds cannot all agree.
TEST(RebuildTest, RealDrawsVary) {
  // The fixture clears any test source when it is built, so these draws are real ones.
  PlayFixture f;
  PlayDriver d = f.driver();
  std::vector<std::vector<tk::Vec2>> seen;
  for (int i = 0; i < 20; ++i) {
    f.startLevel(1);  // in place of the one before, at the next frame
    f.frame();
    seen.push_back(trayHomes(d));
  }
  // Counts the builds that match the first one, itself included, so 20 would mean that all agree.
  // With 19 equally likely arrangements, the chance of that is 1 in 19 to the power of 19.
  EXPECT_NE(std::count(seen.begin(), seen.end(), seen.front()), 20);
}

}  // namespace
