/*
 * Draws a level's picture with its piece outlines traced over it, and arranges such images in a
 * grid on one PNG. Tiles travel between the two steps as straight-alpha images, so they are
 * premultiplied again before cairo can paint them. Cell size and gap follow from the first image,
 * and the row count from how many there are.
 */
#include "contact_sheet.h"

#include <cmath>

#include "cairo_util.h"
#include "jigsaw_cut.h"
#include "layout.h"
#include "level_art.h"
#include "png_file.h"

namespace assets {
namespace {

// A cairo surface over a copy of the image, premultiplied as cairo wants it.
SurfacePtr surfaceFromImage(const Image& image) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
  const int stride = cairo_image_surface_get_stride(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  for (int y = 0; y < image.height; ++y) {
    // Rows are found by stride, which may exceed four bytes times the width. Each pixel is one
    // native-endian word with alpha in the top byte.
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.at(x, y);
      const unsigned a = p[3];
      // Adding 127 rounds to nearest: colour 200 at alpha 128 becomes 100, and opaque colours stay
      // exact.
      auto pre = [a](unsigned c) { return (c * a + 127) / 255; };
      row[x] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
    }
  }
  // Cairo must be told that its pixels were changed behind its back before it reads them.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

}  // namespace

Image renderSheetTile(const SvgDocument& picture, int level, double scale) {
  const JigsawCut cut(level);
  Canvas canvas(int(std::lround(kPictureWidth * scale)), int(std::lround(kPictureHeight * scale)));
  cairo_t* cr = canvas.cr.get();
  cairo_scale(cr, scale, scale);
  drawCutPicture(cr, picture, cut);
  // All outlines go into one path, so edges shared by two pieces are not darkened twice by the
  // translucent stroke.
  for (int piece = 0; piece < 9; ++piece) cut.addPiecePath(cr, piece);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  // Dividing by the scale keeps the width at 2.5 output pixels: at 0.5 it is 5 user units.
  cairo_set_line_width(cr, 2.5 / scale);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 1.0 / scale);
  cairo_stroke(cr);
  return imageFromSurface(canvas.surface.get());
}

// An empty list throws std::out_of_range from at(0).
void writeContactSheet(const std::vector<Image>& guides, double scale, const std::string& path) {
  constexpr int perRow = 6;
  const double cellW = guides.at(0).width * scale, cellH = guides.at(0).height * scale;
  const double gap = std::round(cellW / 16);
  // Rounds up, so 24 images take 4 rows and 7 take 2.
  const int rows = int((guides.size() + perRow - 1) / perRow);
  const int width = int(std::ceil(perRow * cellW + (perRow + 1) * gap));
  const int height = int(std::ceil(rows * cellH + (rows + 1) * gap));
  Canvas canvas(width, height);
  cairo_t* cr = canvas.cr.get();
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.9);
  cairo_paint(cr);
  for (std::size_t i = 0; i < guides.size(); ++i) {
    const SurfacePtr picture = surfaceFromImage(guides[i]);
    cairo_save(cr);
    // With cells of 324 x 288 and a gap of 20, index 7 lands in column 1, row 1, at (364, 328).
    cairo_translate(cr, gap + (i % perRow) * (cellW + gap), gap + (i / perRow) * (cellH + gap));
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.get(), 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  writePng(path, imageFromSurface(canvas.surface.get()),
           scale < 1);  // the full sheet is for checking, not shipping
}

}  // namespace assets
