/*
 * Turns an image into a PNG in three steps: an optional colour reduction, a preparation step that
 * lays out palette, indices and row pointers in plain buffers, and the libpng calls. The number of
 * distinct colours alone decides between indexed and RGBA output. The row pointers refer into the
 * image or the prepared indices, so both must stay alive and unmoved until encoding ends.
 */
#include "png_file.h"

#include "palette.h"

#include <png.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace assets {
namespace {

// The result of fclose is dropped here, which is why writePng flushes and checks before the file
// closes.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Exact palette of the image, or empty when it has more than 256 colours.
std::vector<std::uint32_t> exactPalette(const Image& image) {
  std::map<std::uint32_t, int> seen;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    const std::uint32_t c = std::uint32_t(image.rgba[i]) << 24 |
                            std::uint32_t(image.rgba[i + 1]) << 16 |
                            std::uint32_t(image.rgba[i + 2]) << 8 | image.rgba[i + 3];
    // Only a new colour can trip the limit, so the scan stops at the 257th distinct one. An image
    // without pixels also ends up with an empty palette and takes the RGBA path.
    if (seen.emplace(c, 0).second && seen.size() > 256) return {};
  }
  // Opaque colours last so the transparency chunk stays short; map order keeps it stable.
  std::vector<std::uint32_t> palette;
  for (const auto& [c, unused] : seen)
    if ((c & 0xff) != 0xff) palette.push_back(c);
  for (const auto& [c, unused] : seen)
    if ((c & 0xff) == 0xff) palette.push_back(c);
  return palette;
}

}  // namespace

namespace {

// Everything libpng needs, prepared before any libpng call so that its error jump skips no
// C++ destructor.
struct PngData {
  bool indexed = false;
  std::vector<png_color> colours;
  std::vector<png_byte> alphas;
  std::vector<std::uint8_t> indices;
  std::vector<png_bytep> rows;
};

// Moving the result keeps the row pointers valid, as the vectors hand over their storage; a copy
// would still point into the source's indices.
PngData prepare(const Image& image) {
  PngData data;
  const std::vector<std::uint32_t> palette = exactPalette(image);
  data.rows.resize(image.height);
  if (palette.empty()) {
    // libpng takes non-const rows, hence the cast; the rows point straight at the image's pixels
    // without a copy.
    for (int y = 0; y < image.height; ++y)
      data.rows[y] = const_cast<png_bytep>(&image.rgba[std::size_t(y) * image.width * 4]);
    return data;
  }
  data.indexed = true;
  std::map<std::uint32_t, std::uint8_t> index;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t c = palette[i];
    // At most 256 entries reach this point, so the highest index is 255 and fits the byte.
    index[c] = std::uint8_t(i);
    data.colours.push_back({png_byte(c >> 24), png_byte(c >> 16), png_byte(c >> 8)});
    // Entries that are not opaque come first, so alphas[i] belongs to palette entry i. With two
    // translucent colours and one opaque, only two alphas are stored and the third entry counts as
    // opaque.
    if ((c & 0xff) != 0xff) data.alphas.push_back(png_byte(c));
  }
  data.indices.resize(std::size_t(image.width) * image.height);
  for (std::size_t p = 0; p < data.indices.size(); ++p) {
    const std::uint8_t* px = &image.rgba[p * 4];
    data.indices[p] = index[std::uint32_t(px[0]) << 24 | std::uint32_t(px[1]) << 16 |
                            std::uint32_t(px[2]) << 8 | px[3]];
  }
  for (int y = 0; y < image.height; ++y) data.rows[y] = &data.indices[std::size_t(y) * image.width];
  return data;
}

// Returns false when libpng reports an error.
bool encode(std::FILE* file, const Image& image, PngData& data, int compression) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // An error in any libpng call below jumps back here with a nonzero value. Both pointers are set
  // before this and not changed until cleanup, so they still hold their values after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, compression);
  png_set_compression_mem_level(png, 9);
  if (data.indexed) {
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, data.colours.data(), int(data.colours.size()));
    if (!data.alphas.empty())
      png_set_tRNS(png, info, data.alphas.data(), int(data.alphas.size()), nullptr);
    // Palette indices are labels, not brightness levels, so differences between neighbours seldom
    // help compression.
    png_set_filter(png, 0, PNG_FILTER_NONE);
  } else {
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(png, info);
  png_write_image(png, data.rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void writePng(const std::string& path, const Image& original, bool forShipping) {
  const std::optional<Image> reduced = forShipping ? reduceToPalette(original) : std::nullopt;
  const Image& image = reduced ? *reduced : original;
  PngData data = prepare(image);
  // Opened only after the reduction and preparation, so an exception there leaves an existing file
  // untouched. A failure from here on can leave a partial one.
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  if (!encode(file.get(), image, data, forShipping ? 9 : 3))
    throw std::runtime_error("libpng failed on " + path);
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace assets
