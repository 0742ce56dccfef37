// The 3 x 3 jigsaw cut of one level's picture: piece outlines with round tabs on every
// interior edge, straight outer edges, and the soft line drawn along the cut.
#pragma once

#include <cairo.h>

#include <array>
#include <vector>

#include "layout.h"

namespace assets {

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class JigsawCut {
 public:
  // The tab layout (which side of each edge gets the tab, and small shifts) depends on the
  // level only, so every build cuts a level the same way.
  explicit JigsawCut(int level);

  // Closed outline of piece 0..8 (row by row from the top left) in picture pixels.
  const std::vector<Point>& outline(int piece) const { return outlines_[piece]; }
  Box bounds(int piece) const;

  // Adds the outline of `piece` to the current path of `cr`.
  void addPiecePath(cairo_t* cr, int piece) const;
  // Draws the soft cut line along every edge, outer frame included, in picture pixels.
  void strokeCut(cairo_t* cr) const;

  // How far a tab reaches past its edge, for edges between columns (192 long) and between rows
  // (216 long). The tray sets both: side by side, small parts lie 22 points apart at the
  // closest, so a side tab of 42 (21 at half size) still leaves its neighbour untouched; the
  // tray rows are only 4 points apart, so a tab of 24 already rests its tip on the piece above
  // or below (162 px of overlap at worst), and 28 would double that.
  static constexpr double kSideTabDepth = 42;
  static constexpr double kUpDownTabDepth = 24;

 private:
  std::vector<std::vector<Point>> edges_;  // the 12 interior edges, as drawn
  std::array<std::vector<Point>, 9> outlines_;
};

}  // namespace assets
