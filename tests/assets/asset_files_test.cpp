// Every file the game names is in the asset folder and opens with the loader the game uses.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "test_images.h"
#include "toolkit/core/particles.h"

namespace asset_test {
namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: for a shorter s the unsigned subtraction would wrap and compare
  // would throw. For "a.png" and ".png" the comparison starts at 5 - 4 = 1.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(AssetFiles, EveryNamedFileIsThere) {
  for (const std::string& name : gameAssetNames()) {
    SCOPED_TRACE(name);
    // Fatal, because file_size throws for a missing file; the first missing name therefore ends
    // the test.
    ASSERT_TRUE(fs::is_regular_file(assetPath(name)));
    EXPECT_GT(fs::file_size(assetPath(name)), 0u);
  }
}

TEST(AssetFiles, EveryPictureDecodesThroughSdlImage) {
  // IMG_Init returns a mask of the loaders that are ready, so the PNG bit is picked out before
  // comparing.
  ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
  for (const std::string& name : gameAssetNames()) {
    if (!endsWith(name, ".png")) continue;
    SCOPED_TRACE(name);
    const Picture p = loadPicture(assetPath(name));
    ASSERT_FALSE(p.empty()) << IMG_GetError();
    bool anyVisible = false;
    // Pixels are four bytes, R, G, B, A, so index 3 is the first alpha and steps of 4 visit only
    // alphas. One value above 0 is enough to stop.
    for (std::size_t i = 3; i < p.rgba.size() && !anyVisible; i += 4) anyVisible = p.rgba[i] != 0;
    EXPECT_TRUE(anyVisible) << "the picture is fully transparent";
  }
  IMG_Quit();
}

TEST(AssetFiles, PicturesHaveTheSizesTheScreensAreLaidOutFor) {
  for (int n = 1; n <= 24; ++n) {
    SCOPED_TRACE(n);
    const Picture guide = loadPicture(assetPath("L" + std::to_string(n) + "_bg.png"));
    // 648 x 576 divides into three columns of 216 and three rows of 192, the whole-pixel cells the
    // jigsaw is cut on.
    EXPECT_EQ(guide.width, 648);
    EXPECT_EQ(guide.height, 576);
    // A card wider than 186 would touch the Prev or Next button; taller than 250, its row.
    const Picture card = loadPicture(assetPath("levelscreen_L" + std::to_string(n) + ".png"));
    EXPECT_LE(card.width, 186);
    EXPECT_LE(card.height, 250);
    EXPECT_GE(card.width, 150) << "the card leaves the grid's room unused";
  }
}

// One value of the plist: type is its XML element name, such as "real" or "integer", and text its
// content, left as a string for the tests to convert.
struct PlistEntry {
  std::string type, text;
};

// Flattens the top-level dict into a map. A file that cannot be opened gives an empty map, and a
// malformed one may give part of its entries, so check *parsed before relying on the result. If a
// key occurs twice, the later value wins.
std::map<std::string, PlistEntry> readPlist(const std::string& path, bool* parsed) {
  std::map<std::string, PlistEntry> entries;
  pugi::xml_document doc;
  *parsed = bool(doc.load_file(path.c_str()));
  const pugi::xml_node dict = doc.child("plist").child("dict");
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    // A plist dict alternates key and value elements, so the node right after a key is its value.
    // This relies on pugixml's default parsing, which drops comments and whitespace-only text; the
    // loop's named next_sibling then skips the value to reach the next key.
    const pugi::xml_node value = key.next_sibling();
    entries[key.text().get()] = {value.name(), value.text().get()};
  }
  return entries;
}

TEST(AssetFiles, ParticleDescriptionIsAPlistWithTheEmitterKeys) {
  bool parsed = false;
  const auto entries = readPlist(assetPath("bg.plist"), &parsed);
  ASSERT_TRUE(parsed);
  for (const char* key : {"maxParticles",
                          "duration",
                          "emitterType",
                          "angle",
                          "angleVariance",
                          "speed",
                          "speedVariance",
                          "gravityx",
                          "gravityy",
                          "sourcePositionVariancex",
                          "sourcePositionVariancey",
                          "particleLifespan",
                          "particleLifespanVariance",
                          "startParticleSize",
                          "startParticleSizeVariance",
                          "finishParticleSize",
                          "finishParticleSizeVariance",
                          "startColorRed",
                          "startColorGreen",
                          "startColorBlue",
                          "startColorAlpha",
                          "startColorVarianceAlpha",
                          "finishColorRed",
                          "finishColorGreen",
                          "finishColorBlue",
                          "finishColorAlpha",
                          "rotationStart",
                          "rotationEnd",
                          "blendFuncSource",
                          "blendFuncDestination",
                          "textureFileName",
                          "emissionRate"}) {
    SCOPED_TRACE(key);
    // Fatal, because at() below throws for an absent key.
    ASSERT_EQ(entries.count(key), 1u);
    if (std::string(key) != "textureFileName") {
      // Everything but the texture name must be numeric, since the checks after this loop convert
      // the text with stod and stoi.
      EXPECT_TRUE(entries.at(key).type == "real" || entries.at(key).type == "integer");
    }
  }
  EXPECT_EQ(std::stod(entries.at("duration").text), -1);
  EXPECT_EQ(std::stoi(entries.at("emitterType").text), 0);
  EXPECT_EQ(std::stod(entries.at("angle").text), 90);
  EXPECT_EQ(std::stoi(entries.at("blendFuncSource").text), 770);
  const int destination = std::stoi(entries.at("blendFuncDestination").text);
  EXPECT_TRUE(destination == 1 || destination == 771);
  // The emitter stands in the middle of the 768 x 1024 title screen; its spread covers it.
  EXPECT_GE(std::stod(entries.at("sourcePositionVariancex").text), 384);
  // The horizontal bound, 384, is half of 768; this vertical one is looser than the half height of
  // 512.
  EXPECT_GE(std::stod(entries.at("sourcePositionVariancey").text), 400);
  // Speed plus one second of vertical acceleration: a speed of 60 with a gravity of 20 would count
  // as 80, under the limit.
  EXPECT_LT(std::stod(entries.at("gravityy").text) + std::stod(entries.at("speed").text), 120)
      << "gentle drift";
  const std::string texture = entries.at("textureFileName").text;
  EXPECT_FALSE(loadPicture(assetPath(texture)).empty()) << texture;

  // The toolkit's own reader takes the same settings from it.
  std::ifstream in(assetPath("bg.plist"));
  std::stringstream text;
  text << in.rdbuf();
  // The parser takes the plist's text, not a path, hence the read into a string. The optional must
  // be checked before the fields are compared with the values pugixml found.
  const std::optional<tk::ParticleConfig> config = tk::parseParticleConfig(text.str());
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->duration, -1);
  EXPECT_EQ(config->textureFileName, texture);
  // stof rounds the text to float just as the config's field is a float, and the comparison
  // tolerates the last few bits.
  EXPECT_FLOAT_EQ(config->sourcePositionVariance.x,
                  std::stof(entries.at("sourcePositionVariancex").text));
  EXPECT_FLOAT_EQ(config->emissionRate, std::stof(entries.at("emissionRate").text));
  EXPECT_GT(config->maxParticles, 0);
}

// Opens the audio device once for the tests of this suite. It has to be open before a chunk is
// loaded, because SDL_mixer converts chunks to the device's format while decoding, and seconds()
// measures them in that format.
class AudioDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    // Reverse order of the setup: the device closes before the mixer's decoders and SDL itself
    // shut down.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  // Seconds of sound in a chunk decoded to the open device's format.
  static double seconds(const Mix_Chunk* chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the actual format, as the device may not have opened with the 44100 Hz stereo that
    // was requested.
    Mix_QuerySpec(&rate, &format, &channels);
    // Bytes divided by bytes per second. At 44100 Hz, 2 channels and 16 bits that is 44100 * 2 * 2
    // = 176400, so a chunk of 17640 bytes lasts 0.1 s.
    return double(chunk->alen) / (rate * channels * (SDL_AUDIO_BITSIZE(format) / 8));
  }
};

TEST_F(AudioDevice, EffectsDecodeAsChunksOfTheirLength) {
  struct Case {
    const char* name;
    double shortest, longest;
  };
  for (const Case& c : {Case{"Button Tap.wav", 0.04, 0.15}, Case{"Bell.mp3", 0.3, 1.5},
                        Case{"level_complete.mp3", 2.0, 4.0}}) {
    SCOPED_TRACE(c.name);
    // Despite its name, Mix_LoadWAV also decodes MP3, so one path serves all three effects. The
    // caller owns the chunk and frees it below.
    Mix_Chunk* chunk = Mix_LoadWAV(assetPath(c.name).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GE(seconds(chunk), c.shortest);
    EXPECT_LE(seconds(chunk), c.longest);
    Mix_FreeChunk(chunk);
  }
}

TEST_F(AudioDevice, TitleMusicDecodesAsMusic) {
  Mix_Music* music = Mix_LoadMUS(assetPath("news_intro.mp3").c_str());
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
  const double duration = Mix_MusicDuration(music);
  // Mix_MusicDuration returns a negative value when it cannot tell the length, which this lower
  // bound also catches.
  EXPECT_GE(duration, 90.0);
  EXPECT_LE(duration, 120.0);
  // The decoder trims the encoder's delay and padding, so the loop is exactly the music that
  // was written: no silence creeps in at the loop point.
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  ASSERT_NE(SDL_LoadWAV(ASSET_WORK_DIR "/news_intro.wav", &format, &data, &bytes), nullptr);
  // The division by 2.0 takes the WAV as 16-bit mono, two bytes per sample: at 44100 Hz, 88200
  // bytes are one second. The tolerance of 2 ms is far below one MP3 frame, 1152 samples or about
  // 26 ms at that rate, so even a single untrimmed frame would fail.
  EXPECT_NEAR(duration, bytes / 2.0 / format.freq, 0.002);
  SDL_FreeWAV(data);
  Mix_FreeMusic(music);
}

TEST(AssetFiles, FontDrawsTheClockAndCarriesItsLicence) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  TTF_Font* font = TTF_OpenFont(assetPath("Arial.ttf").c_str(), 20);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  // The digits and the colon are the characters of a clock text such as the "00:59" rendered
  // below.
  for (char c : std::string("0123456789:")) EXPECT_TRUE(TTF_GlyphIsProvided(font, Uint16(c))) << c;
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "00:59", SDL_Color{255, 255, 255, 255});
  ASSERT_NE(text, nullptr);
  EXPECT_GT(text->w, 20);
  SDL_FreeSurface(text);
  // The font has to be closed while the library is still initialised, so TTF_Quit comes last.
  TTF_CloseFont(font);
  TTF_Quit();

  std::ifstream licence(assetPath("Arial.ttf.LICENSE"));
  std::stringstream all;
  all << licence.rdbuf();
  // A missing licence file reads as empty text, so the search fails and so does the test.
  EXPECT_NE(all.str().find("SIL Open Font License"), std::string::npos);
}

}  // namespace
}  // namespace asset_test
