#include "level_art.h"

#include <cmath>
#include <cstdio>

#include "cairo_util.h"
#include "png_file.h"

namespace assets {
namespace {

std::string partName(int level, const char* kind, int piece) {
  char name[64];
  std::snprintf(name, sizeof name, "L%d_puzzle_%s_parts_%02d.png", level, kind, piece + 1);
  return name;
}

void drawPicture(cairo_t* cr, const SvgDocument& picture) {
  cairo_save(cr);
  cairo_scale(cr, kPictureWidth / picture.width(), kPictureHeight / picture.height());
  picture.draw(cr);
  cairo_restore(cr);
}

// The picture is drawn whole and then cut out in one fill: clipping each of its shapes
// instead would add their edge coverage up and let every piece bleed into its neighbours.
void drawPiece(cairo_t* cr, const SvgDocument& picture, const JigsawCut& cut, int piece) {
  cairo_push_group(cr);
  drawCutPicture(cr, picture, cut);
  cairo_pop_group_to_source(cr);
  cut.addPiecePath(cr, piece);
  cairo_fill(cr);
}

// The big part is as large as the piece needs around its board point, so that drawn centred
// on that point it covers its own share of the guide picture, to a fraction of a pixel.
Image renderBigPart(const SvgDocument& picture, const JigsawCut& cut, int piece) {
  const Box b = cut.bounds(piece);
  const Point centre = designToPicture(kBoardPositions[piece]);
  const double halfWidth = std::max(centre.x - b.x0, b.x1 - centre.x) + 1;
  const double halfHeight = std::max(centre.y - b.y0, b.y1 - centre.y) + 1;
  const int width = 2 * int(std::ceil(halfWidth)), height = 2 * int(std::ceil(halfHeight));
  Canvas canvas(width, height);
  cairo_t* cr = canvas.cr.get();
  cairo_translate(cr, width / 2.0 - centre.x, height / 2.0 - centre.y);
  drawPiece(cr, picture, cut, piece);
  return imageFromSurface(canvas.surface.get());
}

Image renderSmallPart(const SvgDocument& picture, const JigsawCut& cut, int piece) {
  const Box b = cut.bounds(piece);
  const int x0 = int(std::floor(b.x0 / 2)) - 1, y0 = int(std::floor(b.y0 / 2)) - 1;
  const int x1 = int(std::ceil(b.x1 / 2)) + 1, y1 = int(std::ceil(b.y1 / 2)) + 1;
  Canvas canvas(x1 - x0, y1 - y0);
  cairo_t* cr = canvas.cr.get();
  cairo_translate(cr, -x0, -y0);
  cairo_scale(cr, 0.5, 0.5);
  drawPiece(cr, picture, cut, piece);
  // Cropped to the piece but centred on its cell, so that in the tray every piece's body sits
  // square on its slot whichever sides carry tabs, and neighbours keep clear of each other.
  const int column = piece % kColumns, row = piece / kColumns;
  return cropCentredOn(imageFromSurface(canvas.surface.get()),
                       int(std::lround((column + 0.5) * kCellWidth / 2)) - x0,
                       int(std::lround((row + 0.5) * kCellHeight / 2)) - y0);
}

}  // namespace

void drawCutPicture(cairo_t* cr, const SvgDocument& picture, const JigsawCut& cut) {
  drawPicture(cr, picture);
  cut.strokeCut(cr);
}

Image writeLevelArt(const SvgDocument& picture, int level, const std::string& outDir) {
  const JigsawCut cut(level);
  Canvas canvas(kPictureWidth, kPictureHeight);
  drawCutPicture(canvas.cr.get(), picture, cut);
  Image guide = imageFromSurface(canvas.surface.get());
  writePng(outDir + "/L" + std::to_string(level) + "_bg.png", guide);
  for (int piece = 0; piece < 9; ++piece) {
    writePng(outDir + "/" + partName(level, "big", piece), renderBigPart(picture, cut, piece));
    writePng(outDir + "/" + partName(level, "small", piece), renderSmallPart(picture, cut, piece));
  }
  return guide;
}

}  // namespace assets
