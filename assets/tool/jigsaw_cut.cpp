#include "jigsaw_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assets {
namespace {

using Polyline = std::vector<Point>;

// A small fixed generator: the cut must not change with the C++ library.
class Shuffle {
 public:
  explicit Shuffle(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double uniform(double lo, double hi) { return lo + (hi - lo) * (next() % 10007) / 10006.0; }
  bool coin() { return (next() >> 7) & 1; }

 private:
  std::uint32_t state_;
};

// The profile of one edge: u runs along the edge from 0 to `length`, v is how far the outline
// stands off the straight line, towards the piece that owns the tab. The tab is a round head
// on a short neck, joined to the edge with small concave fillets.
Polyline tabProfile(double length, double centre, double depth) {
  const double radius = 0.5 * depth;
  const double neck = 0.29 * depth;  // half width
  const double fillet = 0.07 * depth;
  const double headCentre = depth - radius;
  const double join = headCentre - std::sqrt(radius * radius - neck * neck);
  constexpr double pi = 3.14159265358979323846;
  constexpr int filletSteps = 6, headSteps = 48;

  Polyline p;
  p.push_back({0, 0});
  for (int i = 0; i <= filletSteps; ++i) {  // left fillet, from the edge up into the neck
    const double a = -pi / 2 + (pi / 2) * i / filletSteps;
    p.push_back({centre - neck - fillet + fillet * std::cos(a), fillet + fillet * std::sin(a)});
  }
  // Round the head from its lower left over the top to its lower right.
  const double start = std::atan2(join - headCentre, -neck) + 2 * pi;
  const double end = std::atan2(join - headCentre, neck);
  for (int i = 0; i <= headSteps; ++i) {
    const double a = start + (end - start) * i / headSteps;
    p.push_back({centre + radius * std::cos(a), headCentre + radius * std::sin(a)});
  }
  for (int i = 0; i <= filletSteps; ++i) {  // right fillet, from the neck down to the edge
    const double a = pi + (pi / 2) * i / filletSteps;
    p.push_back({centre + neck + fillet + fillet * std::cos(a), fillet + fillet * std::sin(a)});
  }
  p.push_back({length, 0});
  return p;
}

using EdgeSet = std::array<Polyline, 6>;

// Edges between columns: index r * 2 + (c - 1), drawn from top to bottom at x = c * cell.
// A tab pointing right sits in the upper part of the edge, one pointing left in the lower
// part, so two pieces lying side by side in the tray never meet tab to tab.
EdgeSet cutBetweenColumns(Shuffle& shuffle) {
  EdgeSet edges;
  for (int r = 0; r < kRows; ++r)
    for (int c = 1; c < kColumns; ++c) {
      const int sign = shuffle.coin() ? 1 : -1;  // +1: the tab belongs to the left piece
      const double centre = kCellHeight * ((sign > 0 ? 0.38 : 0.62) + shuffle.uniform(-0.02, 0.02));
      const double depth = JigsawCut::kSideTabDepth * shuffle.uniform(0.95, 1.0);
      Polyline edge;
      for (const Point& q : tabProfile(kCellHeight, centre, depth))
        edge.push_back({c * kCellWidth + sign * q.y, r * kCellHeight + q.x});
      edges[r * 2 + c - 1] = edge;
    }
  return edges;
}

// Edges between rows: index (r - 1) * 3 + c, drawn from left to right at y = r * cell.
EdgeSet cutBetweenRows(Shuffle& shuffle) {
  EdgeSet edges;
  for (int r = 1; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const int sign = shuffle.coin() ? 1 : -1;  // +1: the tab belongs to the upper piece
      const double centre = kCellWidth * (0.5 + shuffle.uniform(-0.05, 0.05));
      const double depth = JigsawCut::kUpDownTabDepth * shuffle.uniform(0.95, 1.0);
      Polyline edge;
      for (const Point& q : tabProfile(kCellWidth, centre, depth))
        edge.push_back({c * kCellWidth + q.x, r * kCellHeight + sign * q.y});
      edges[(r - 1) * 3 + c] = edge;
    }
  return edges;
}

void append(Polyline& out, const Polyline& edge, bool reversed) {
  if (reversed)
    out.insert(out.end(), edge.rbegin(), edge.rend());
  else
    out.insert(out.end(), edge.begin(), edge.end());
}

// Neighbouring edges share their corner points; drop the repeats.
Polyline withoutRepeats(const Polyline& outline) {
  Polyline unique;
  for (const Point& q : outline)
    if (unique.empty() || std::hypot(q.x - unique.back().x, q.y - unique.back().y) > 1e-9)
      unique.push_back(q);
  return unique;
}

// The piece at row r, column c, clockwise from its top left corner: a cut edge wherever it
// has a neighbour, a straight side of the picture elsewhere.
Polyline pieceOutline(int r, int c, const EdgeSet& betweenColumns, const EdgeSet& betweenRows) {
  const double x0 = c * kCellWidth, x1 = (c + 1) * kCellWidth;
  const double y0 = r * kCellHeight, y1 = (r + 1) * kCellHeight;
  Polyline o;
  if (r > 0)
    append(o, betweenRows[(r - 1) * 3 + c], false);
  else
    o.insert(o.end(), {{x0, y0}, {x1, y0}});
  if (c < kColumns - 1)
    append(o, betweenColumns[r * 2 + c], false);
  else
    o.insert(o.end(), {{x1, y0}, {x1, y1}});
  if (r < kRows - 1)
    append(o, betweenRows[r * 3 + c], true);
  else
    o.insert(o.end(), {{x1, y1}, {x0, y1}});
  if (c > 0)
    append(o, betweenColumns[r * 2 + c - 1], true);
  else
    o.insert(o.end(), {{x0, y1}, {x0, y0}});
  return withoutRepeats(o);
}

}  // namespace

JigsawCut::JigsawCut(int level) {
  Shuffle shuffle{std::uint32_t(level)};
  const EdgeSet betweenColumns = cutBetweenColumns(shuffle);
  const EdgeSet betweenRows = cutBetweenRows(shuffle);
  for (const auto& e : betweenColumns) edges_.push_back(e);
  for (const auto& e : betweenRows) edges_.push_back(e);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      outlines_[r * kColumns + c] = pieceOutline(r, c, betweenColumns, betweenRows);
}

Box JigsawCut::bounds(int piece) const {
  Box b{1e9, 1e9, -1e9, -1e9};
  for (const Point& q : outlines_[piece]) {
    b.x0 = std::min(b.x0, q.x);
    b.y0 = std::min(b.y0, q.y);
    b.x1 = std::max(b.x1, q.x);
    b.y1 = std::max(b.y1, q.y);
  }
  return b;
}

void JigsawCut::addPiecePath(cairo_t* cr, int piece) const {
  const Polyline& o = outlines_[piece];
  cairo_move_to(cr, o[0].x, o[0].y);
  for (std::size_t i = 1; i < o.size(); ++i) cairo_line_to(cr, o[i].x, o[i].y);
  cairo_close_path(cr);
}

void JigsawCut::strokeCut(cairo_t* cr) const {
  cairo_save(cr);
  cairo_new_path(cr);
  for (const Polyline& e : edges_) {
    cairo_move_to(cr, e[0].x, e[0].y);
    for (std::size_t i = 1; i < e.size(); ++i) cairo_line_to(cr, e[i].x, e[i].y);
  }
  cairo_rectangle(cr, 0, 0, kPictureWidth, kPictureHeight);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A wide faint shade under a narrow darker line reads as a soft groove between pieces.
  cairo_set_source_rgba(cr, 0.1, 0.07, 0.03, 0.16);
  cairo_set_line_width(cr, 5.0);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 0.1, 0.07, 0.03, 0.38);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace assets
