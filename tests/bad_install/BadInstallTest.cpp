// A damaged install still starts and plays: every kind of asset the game reads (PNG, the
// font, the particle description and its texture, WAV, MP3), each missing, empty, cut in
// half or overwritten with random bytes; images also holding another format, a PNG whose
// chunk runs past the end, or a sound PNG with far more pixels than the game can need. The level-1
// play-through, which takes every piece up by its box, completes with every invariant holding, and
// one log line names the broken file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "InstallFixture.h"

namespace {

using reliability::Damage;

struct DamageCase {
  std::string file;
  Damage damage;
  // Some decoders take half a file or a file of noise: a cut MP3 is a shorter tune. Those
  // cases need no log line; every other damage must be named once.
  bool mayBeAccepted = false;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.file << " " << reliability::damageName(c.damage);
}

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info) {
  std::string name = info.param.file + "_" + reliability::damageName(info.param.damage);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

constexpr Damage kDamages[] = {Damage::Missing, Damage::Empty, Damage::Truncated,
                               Damage::RandomBytes};

std::vector<DamageCase> allCases() {
  const std::vector<std::string> images = {
      // one of each screen's pictures and buttons, the pieces, the popup, the effect's texture
      "Main_PLAY.png",
      "levelscreen_L1.png",
      "playarea_bg.png",
      "L1_bg.png",
      "L1_puzzle_small_parts_05.png",
      "L1_puzzle_big_parts_05.png",
      "level-complete.png",
      "particle.png"};
  const std::vector<std::string> sounds = {"Button Tap.wav", "news_intro.mp3", "Bell.mp3",
                                           "level_complete.mp3"};
  std::vector<DamageCase> cases;
  // Every image asset is a PNG; a file holding another format is a broken asset, not a
  // picture (other decoders are not reached by a damaged file).
  for (const std::string& f : images) cases.push_back({f, Damage::OtherFormat, false});
  // A damaged PNG must never hang the decoder.
  for (const std::string& f : images) cases.push_back({f, Damage::ChunkPastEnd, false});
  // A picture far larger than the game can need, in place of the largest and of a thumbnail,
  // is refused before it is decoded.
  for (const char* f : {"playarea_bg.png", "levelscreen_L1.png"})
    cases.push_back({f, Damage::Oversized, false});
  for (Damage d : kDamages) {
    const bool partial = d == Damage::Truncated || d == Damage::RandomBytes;
    for (const std::string& f : images) cases.push_back({f, d, false});
    // FreeType opens a font cut in half; its glyphs are read later, when they are drawn.
    cases.push_back({"Arial.ttf", d, d == Damage::Truncated});
    cases.push_back({"bg.plist", d, false});
    for (const std::string& f : sounds) cases.push_back({f, d, partial});
  }
  return cases;
}

std::vector<DamageCase> dropTargetCases() {
  std::vector<DamageCase> cases;
  for (Damage d : kDamages) cases.push_back({"dot.png", d, false});
  return cases;
}

class BadInstall : public ::testing::TestWithParam<DamageCase> {};

TEST_P(BadInstall, GameStartsAndLevelOneCompletes) {
  const DamageCase& c = GetParam();
  reliability::DamagedInstall install(c.file, c.damage);
  reliability::ScriptedGame game(install.root().string());
  EXPECT_EQ(game.playLevelOne(), "");
  const std::size_t named = game.harness().logCount(c.file);
  if (c.mayBeAccepted)
    EXPECT_LE(named, 1u);
  else
    EXPECT_EQ(named, 1u);
  if (named != 1) {
    for (const std::string& line : game.harness().logLines())
      if (line.find(c.file) != std::string::npos) ADD_FAILURE() << "log: " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryAssetKind, BadInstall, ::testing::ValuesIn(allCases()), caseName);
// Without a size the drop targets' boxes would only meet the probe's when the finger lands
// exactly on a board point: a broken "dot.png" must keep the snap distance.
INSTANTIATE_TEST_SUITE_P(DropTargetImage, BadInstall, ::testing::ValuesIn(dropTargetCases()),
                         caseName);

// Run by CTest with SDL_AUDIODRIVER=nonexistent: the game carries on silent.
TEST(NoAudioDevice, GameRunsSilentAndLevelOneCompletes) {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver == nullptr || std::string(driver) != "nonexistent")
    GTEST_SKIP() << "needs SDL_AUDIODRIVER=nonexistent";
  reliability::ScriptedGame game;
  EXPECT_EQ(game.playLevelOne(), "");
  EXPECT_EQ(game.harness().logCount("audio: no audio device") +
                game.harness().logCount("audio device did not open"),
            1u);
}

}  // namespace
