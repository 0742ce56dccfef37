// Damaged PNG files never reach libpng, and never hang or crash the renderer: the structure
// check on small hand-made files (each kind of damage named), the game's own images, and the
// renderer's three ways into a file (loadImage, imageSize, decodeImage) with one log line
// naming each broken file.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "toolkit/core/director.h"
#include "toolkit/sdl/png_check.h"
#include "toolkit/testing/harness.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One chunk before it is put into bytes. assemble() works out the length and CRC from name and
// data, so a test states just the fields it wants wrong.
struct Chunk {
  Chunk(std::string n, Bytes d) : name(std::move(n)), data(std::move(d)) {}
  std::string name;
  Bytes data;
  // Makes assemble() flip the lowest bit of the stored CRC; name, length and data stay as they
  // are.
  bool badCrc = false;
  std::optional<std::uint32_t> claimedLength;  // a length field that lies about the data
};

// PNG stores its integers with the highest byte first: 59905 (0xEA01) goes out as 00 00 EA 01.
void putBigEndian32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(v >> shift));
}

// Writes the 8-byte signature, then for each chunk its length, name, data and CRC, which is 12
// bytes plus the data. The order and contents of the chunks are not checked, so a broken chain is
// written as given.
Bytes assemble(const std::vector<Chunk>& chunks, const Bytes& trailing = {}) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const Chunk& c : chunks) {
    // A claimed length replaces this field alone. The real data still follows, so a reader that
    // believes the field looks for the CRC in the wrong place.
    putBigEndian32(out, c.claimedLength.value_or(static_cast<std::uint32_t>(c.data.size())));
    // The CRC of a PNG chunk covers the name and the data but not the length, so these two are
    // joined first. A false length therefore leaves the CRC correct for the bytes written.
    Bytes body(c.name.begin(), c.name.end());
    body.insert(body.end(), c.data.begin(), c.data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian32(
        out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))) ^
                 (c.badCrc ? 1u : 0u));
  }
  out.insert(out.end(), trailing.begin(), trailing.end());
  return out;
}

// Builds the 13 bytes of IHDR data: two 4-byte sizes, depth, colour type, compression 0, filter 0
// and interlace. Nothing is range-checked, so tests can pass a zero width or colour type 5.
Bytes header(std::uint32_t w, std::uint32_t h, unsigned depth, unsigned colourType,
             unsigned interlace = 0) {
  Bytes d;
  putBigEndian32(d, w);
  putBigEndian32(d, h);
  d.insert(d.end(), {static_cast<unsigned char>(depth), static_cast<unsigned char>(colourType), 0,
                     0, static_cast<unsigned char>(interlace)});
  return d;
}

// compressBound() gives room for the worst case. compress() then overwrites size with the length
// really used, and the resize cuts the buffer to it; leftover bytes would otherwise end up in the
// IDAT chunk.
Bytes deflated(const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  EXPECT_EQ(compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  out.resize(size);
  return out;
}

// Rows of `rowBytes` zero bytes, each after filter type 0.
Bytes blankRows(std::size_t rowBytes, std::size_t rows) {
  // The added 1 is the filter byte of each row: blankRows(12, 2) compresses (12 + 1) * 2 = 26 zero
  // bytes.
  return deflated(Bytes((rowBytes + 1) * rows, 0));
}

// A 2 x 1 indexed image, red and green, the red half-transparent: the kind of chunk chain
// the game's pictures have.
std::vector<Chunk> indexedImage() {
  // damagedFiles() edits these chunks by position: 0 IHDR, 1 PLTE, 2 tRNS, 3 IDAT, 4 IEND. Adding
  // or moving one here shifts what those cases damage. The pixel row is filter 0, then palette
  // entries 0 (red) and 1 (green); tRNS holds one alpha, 128, for entry 0, and entry 1 stays
  // opaque.
  return {{"IHDR", header(2, 1, 8, 3)},
          {"PLTE", {255, 0, 0, 0, 255, 0}},
          {"tRNS", {128}},
          {"IDAT", deflated({0, 0, 1})},
          {"IEND", {}}};
}

// Returns a reference into the vector, so that writing to it changes the chain. The name must be
// present, as the result of the search is used without a test for the end.
Chunk& named(std::vector<Chunk>& chunks, const std::string& name) {
  return *std::find_if(chunks.begin(), chunks.end(),
                       [&](const Chunk& c) { return c.name == name; });
}

// Applies the change to a newly built image, so one case's damage does not carry over into the
// next.
std::vector<Chunk> with(std::function<void(std::vector<Chunk>&)> change) {
  std::vector<Chunk> chunks = indexedImage();
  change(chunks);
  return chunks;
}

// A file that cannot be opened gives an empty vector, which the check then reports as having no
// PNG signature.
Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name labels the failure trace and also becomes the file name when the renderer tests write
// the bytes to disk.
struct DamagedCase {
  std::string name;
  Bytes bytes;
  std::string problem;  // what the check names
};

// Used both for the check alone and for the renderer's ways into a file. Each case starts from a
// sound image and changes one thing, so that the expected problem is the one met.
std::vector<DamagedCase> damagedFiles() {
  auto badCrc = [](const char* chunk) {
    return with([chunk](auto& c) { named(c, chunk).badCrc = true; });
  };
  // The cut cases slice this file from the end. An empty IEND chunk takes 12 bytes, so dropping 12
  // removes exactly that chunk, while dropping 20 also takes the CRC of IDAT and the last 4 bytes
  // of its data.
  const Bytes sound = assemble(indexedImage());
  return {
      {"empty", {}, "no PNG signature"},
      {"cut_signature", Bytes(sound.begin(), sound.begin() + 5), "no PNG signature"},
      {"signature_only", Bytes(sound.begin(), sound.begin() + 8), "IEND chunk is missing"},
      {"crc_IHDR", assemble(badCrc("IHDR")), "CRC error in the IHDR chunk"},
      {"crc_PLTE", assemble(badCrc("PLTE")), "CRC error in the PLTE chunk"},
      {"crc_tRNS", assemble(badCrc("tRNS")), "CRC error in the tRNS chunk"},
      {"crc_IDAT", assemble(badCrc("IDAT")), "CRC error in the IDAT chunk"},
      {"crc_IEND", assemble(badCrc("IEND")), "CRC error in the IEND chunk"},
      {"tRNS_runs_past_end",
       assemble(with([](auto& c) { named(c, "tRNS").claimedLength = 59905; })),
       "runs past the end"},
      {"IDAT_runs_past_end", assemble(with([](auto& c) { named(c, "IDAT").claimedLength = 4096; })),
       "runs past the end"},
      {"length_over_2_31",
       assemble(with([](auto& c) { named(c, "tRNS").claimedLength = 0x80000001u; })),
       "length is out of range"},
      {"cut_in_IDAT", Bytes(sound.begin(), sound.end() - 20), "runs past the end"},
      {"cut_before_IEND", Bytes(sound.begin(), sound.end() - 12), "IEND chunk is missing"},
      {"no_IEND", assemble(with([](auto& c) { c.pop_back(); })), "IEND chunk is missing"},
      {"bytes_after_IEND", assemble(indexedImage(), {0, 0}), "bytes after the IEND chunk"},
      {"IHDR_not_first", assemble(with([](auto& c) { std::swap(c[0], c[1]); })),
       "does not start with an IHDR"},
      {"IHDR_short", assemble(with([](auto& c) { c[0].data.pop_back(); })),
       "does not start with an IHDR"},
      {"second_IHDR", assemble(with([](auto& c) { c.insert(c.begin() + 1, c[0]); })),
       "second IHDR"},
      {"zero_width", assemble(with([](auto& c) { c[0].data = header(0, 1, 8, 3); })),
       "size out of range"},
      {"zero_height", assemble(with([](auto& c) { c[0].data = header(2, 0, 8, 3); })),
       "size out of range"},
      {"too_wide", assemble(with([](auto& c) { c[0].data = header(16385, 1, 8, 3); })),
       "size out of range"},
      {"huge", assemble(with([](auto& c) { c[0].data = header(0xffffffffu, 0xffffffffu, 8, 3); })),
       "size out of range"},
      {"rgb_of_4_bits", assemble(with([](auto& c) { c[0].data = header(2, 1, 4, 2); })),
       "bit depth or colour type"},
      {"palette_of_16_bits", assemble(with([](auto& c) { c[0].data = header(2, 1, 16, 3); })),
       "bit depth or colour type"},
      {"colour_type_5", assemble(with([](auto& c) { c[0].data = header(2, 1, 8, 5); })),
       "bit depth or colour type"},
      {"interlace_2", assemble(with([](auto& c) { c[0].data = header(2, 1, 8, 3, 2); })),
       "interlace method"},
      {"no_PLTE", assemble(with([](auto& c) { c.erase(c.begin() + 1); })), "PLTE chunk is missing"},
      {"PLTE_after_IDAT_of_rgb",
       assemble({{"IHDR", header(1, 1, 8, 2)},
                 {"IDAT", blankRows(3, 1)},
                 {"PLTE", {1, 2, 3}},
                 {"IEND", {}}}),
       "PLTE chunk is out of place"},
      {"PLTE_of_4_bytes", assemble(with([](auto& c) { c[1].data.resize(4); })),
       "PLTE chunk is invalid"},
      {"PLTE_in_grey_image", assemble(with([](auto& c) {
         // The header turns grey and tRNS, at position 2, is removed, which leaves the palette as
         // the chunk that does not belong.
         c[0].data = header(2, 1, 8, 0);
         c.erase(c.begin() + 2);
       })),
       "PLTE chunk in a grey image"},
      {"no_IDAT", assemble(with([](auto& c) { c.erase(c.begin() + 3); })), "IDAT chunk is missing"},
      {"IDAT_split_by_text", assemble(with([](auto& c) {
         // A copy is needed because the next line shrinks the chunk's own data, and the bytes
         // after the fourth are still wanted for the second IDAT.
         const Bytes data = c[3].data;
         c[3].data.assign(data.begin(), data.begin() + 4);
         c.insert(c.begin() + 4, Chunk{"tEXt", {'a', 0, 'b'}});
         // The text chunk now sits at 4, so the rest of the pixel data goes in at 5 and IEND moves
         // to 6. Joined together, the two IDAT parts are still the full stream; their separation
         // is the damage.
         c.insert(c.begin() + 5, Chunk{"IDAT", Bytes(data.begin() + 4, data.end())});
       })),
       "IDAT chunks are not consecutive"},
      {"chunk_name_with_digit", assemble(with([](auto& c) { c[2].name = "tRN5"; })),
       "chunk name is invalid"},
      {"IEND_with_data", assemble(with([](auto& c) { c.back().data = {1}; })),
       "IEND chunk is invalid"},
  };
}

TEST(PngCheck, NamesEachKindOfDamage) {
  for (const DamagedCase& c : damagedFiles()) {
    SCOPED_TRACE(c.name);
    const tk::sdl::PngCheck check = tk::sdl::checkPng(c.bytes);
    EXPECT_FALSE(check.sound());
    // The expected text is searched for within the message, so the message may say more, such as
    // which chunk is affected.
    EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
  }
  // The file that once hung the decoder: its tRNS chunk claims 59905 bytes of a 99-byte file.
  const tk::sdl::PngCheck hang = tk::sdl::checkPng(readBytes(HANG_PNG));
  EXPECT_NE(hang.problem.find("runs past the end"), std::string::npos) << hang.problem;
}

TEST(PngCheck, PassesSoundFilesOfEveryKindWithTheirSize) {
  // The row sizes follow from the headers: 3 RGBA pixels take 12 bytes, one 16-bit grey pixel
  // takes 2, a single 1-bit pixel still fills a byte, and 16384 one-bit pixels take 2048.
  const struct {
    const char* name;
    Bytes bytes;
    std::uint32_t width, height;
  } cases[] = {
      {"indexed_with_tRNS", assemble(indexedImage()), 2, 1},
      {"rgba", assemble({{"IHDR", header(3, 2, 8, 6)}, {"IDAT", blankRows(12, 2)}, {"IEND", {}}}),
       3, 2},
      {"grey_16_interlaced_with_text",
       assemble({{"IHDR", header(1, 1, 16, 0, 1)},
                 {"tEXt", {'a', 0, 'b'}},
                 {"IDAT", blankRows(2, 1)},
                 {"tEXt", {'c', 0, 'd'}},
                 {"IEND", {}}}),
       1, 1},
      {"split_IDAT_and_empty_IDAT",
       assemble(
           {{"IHDR", header(1, 1, 1, 0)}, {"IDAT", {}}, {"IDAT", blankRows(1, 1)}, {"IEND", {}}}),
       1, 1},
      {"largest_side",
       assemble({{"IHDR", header(16384, 1, 1, 0)}, {"IDAT", blankRows(2048, 1)}, {"IEND", {}}}),
       16384, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tk::sdl::PngCheck check = tk::sdl::checkPng(c.bytes);
    EXPECT_TRUE(check.sound()) << check.problem;
    EXPECT_EQ(check.width, c.width);
    EXPECT_EQ(check.height, c.height);
  }
}

TEST(PngCheck, PassesEveryImageOfTheGame) {
  std::size_t images = 0;
  // Looks at the folder itself and not at folders inside it.
  for (const auto& entry : std::filesystem::directory_iterator(NINEPIECE_ASSET_DIR)) {
    if (entry.path().extension() != ".png") continue;
    ++images;
    const tk::sdl::PngCheck check = tk::sdl::checkPng(readBytes(entry.path().string()));
    EXPECT_TRUE(check.sound()) << entry.path() << ": " << check.problem;
  }
  // Without this, an empty folder would let the test pass with nothing checked.
  EXPECT_GT(images, 0u);
}

// A real software renderer behind the harness, which records the log.
class DamagedPngTest : public ::testing::Test {
 protected:
  DamagedPngTest()
      : harness(tk::testing::Harness::Options{
            .frame = {64, 64}, .assetRoot = dir.path().string(), .mixer = false}) {}
  tk::Renderer& renderer() { return harness.renderer(); }
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before
  // the renderer opens the returned path.
  std::string write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir.file(name + ".png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Must be declared before harness: members are built in this order, and the harness takes its
  // asset root from this folder. On the way out the harness goes first, while the folder still
  // exists.
  sdltest::TempDir dir;
  tk::testing::Harness harness;
};

TEST_F(DamagedPngTest, EveryWayIntoABrokenFileGivesNothingAndOneLogLine) {
  std::vector<DamagedCase> cases = damagedFiles();
  // The expected problem is left empty because this test does not compare it.
  cases.push_back({"hang", readBytes(HANG_PNG), ""});
  // Whole chunk chains with correct CRCs whose pixels libpng refuses: it stops with an
  // error. Their size is known from the header, so imageSize gives it.
  const std::vector<DamagedCase> badPixels = {
      {"IDAT_not_zlib", assemble(with([](auto& c) {
         // assemble() computes the CRC over these new bytes, so the structure is whole and the
         // fault shows up when the data is inflated.
         c[3].data = {1, 2, 3, 4};
       })),
       ""},
      {"IDAT_too_short", assemble(with([](auto& c) { c[0].data = header(2, 50, 8, 3); })), ""}};
  // In the second of these cases the header promises 50 rows of 2 pixels, but the data holds a
  // single row.
  cases.insert(cases.end(), badPixels.begin(), badPixels.end());
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write(c.name, c.bytes);
    const bool wholeChain =
        std::any_of(badPixels.begin(), badPixels.end(), [&](auto& b) { return b.name == c.name; });
    // A size is expected for the two whole chains and for no other case.
    EXPECT_EQ(renderer().imageSize(path).has_value(), wholeChain);
    EXPECT_FALSE(renderer().decodeImage(path));
    EXPECT_FALSE(renderer().loadImage(path));
    EXPECT_FALSE(renderer().loadImage(path));
    // Four calls have failed on this path by now, loadImage twice, so a count of one also shows
    // that a repeated failure is not logged again.
    EXPECT_EQ(harness.logCount(path), 1u);
  }
}

// A sound file whose header declares more pixels than the game can need is refused before
// anything is decoded, in the one line a broken file gets; up to the bound, sizes pass.
TEST_F(DamagedPngTest, RefusesImagesLargerThanTheGameCanNeed) {
  // 4096 x 4096 and 16384 x 1024 both come to exactly 16777216 pixels and pass; 4097 x 4096 is
  // 4096 pixels over. 16385 x 1 has few pixels but too long a side, so it gets the structure
  // check's message instead.
  const struct {
    std::uint32_t width, height;
    const char* problem;  // "" passes
  } cases[] = {
      {4096, 4096, ""},
      {16384, 1024, ""},
      {1, 16384, ""},
      {4097, 4096, "image of 4097x4096 pixels, more than the 16777216 the game can ever need"},
      {8000, 8000, "image of 8000x8000 pixels, more than the 16777216 the game can ever need"},
      {16384, 16384, "image of 16384x16384 pixels, more than the 16777216 the game can ever need"},
      {16385, 1, "image size out of range"},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    SCOPED_TRACE(name);
    // Grey, one bit a pixel: a small file for any size, whole and undamaged.
    const std::string path = write(name, assemble({{"IHDR", header(c.width, c.height, 1, 0)},
                                                   {"IDAT", blankRows((c.width + 7) / 8, c.height)},
                                                   {"IEND", {}}}));
    if (*c.problem == '\0') {
      EXPECT_EQ(renderer().imageSize(path), (tk::Size{float(c.width), float(c.height)}));
      continue;
    }
    EXPECT_FALSE(renderer().imageSize(path));
    EXPECT_FALSE(renderer().decodeImage(path));
    EXPECT_FALSE(renderer().loadImage(path));
    // The whole log is compared, so the three refusals above must add up to one line, with this
    // exact wording.
    EXPECT_EQ(harness.logLines(), std::vector<std::string>{"missing or broken asset: " + path +
                                                           " (" + c.problem + ")"});
    // Needed so that the next refused size is compared with its own line alone.
    harness.clearLog();
  }
}

TEST_F(DamagedPngTest, SoundFilesDecodeEveryWay) {
  const std::string path = write("indexed", assemble(indexedImage()));
  EXPECT_EQ(renderer().imageSize(path), (tk::Size{2, 1}));
  // Decoding and making the texture are separate steps here, while loadImage below does both in
  // one call; the two must agree on the size.
  auto decoded = renderer().decodeImage(path);
  ASSERT_TRUE(decoded);
  auto fromDecode = renderer().textureFromImage(*decoded);
  ASSERT_TRUE(fromDecode);
  EXPECT_EQ(fromDecode->size(), (tk::Size{2, 1}));
  auto loaded = renderer().loadImage(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->size(), (tk::Size{2, 1}));
  EXPECT_TRUE(harness.logLines().empty());
}

}  // namespace
