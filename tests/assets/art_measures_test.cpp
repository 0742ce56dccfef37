// How the level pictures read to a child, measured on the finished files of all 24 levels:
// every piece looks unlike every other piece of its level and of every other level, no piece
// is an empty patch of sky or background, a placed piece stands out from the faint guide
// under it, and the knobs are large enough to read as jigsaw knobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "assets/tool/layout.h"
#include "play/BoardPositions.h"
#include "test_images.h"

namespace asset_test {
namespace {

// The picture and its cut, from the asset tool's table; the cells are whole pixels.
using assets::kPictureHeight;
using assets::kPictureWidth;
constexpr int kCellWidth = kPictureWidth / assets::kColumns;
constexpr int kCellHeight = kPictureHeight / assets::kRows;
// The play scene draws the guide at opacity 75 of 255, centred at this design point, over the
// full-screen background (768 x 1024, origin bottom left).
constexpr double kGuideOpacity = 75 / 255.0;
constexpr double kGuideCentreX = assets::kGuideCentre.x, kGuideCentreY = assets::kGuideCentre.y;

// Mean over the pixels of (|dR| + |dG| + |dB|) / 3, in steps of 1 of 255.
double colourDistance(const std::uint8_t* a, const std::uint8_t* b) {
  return (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0;
}

// A piece as the child sees it: its cell of the guide picture, less a 4-pixel border where the
// cut line runs along the cell's edge (the tabs are part of the neighbours' look either way).
struct Cell {
  static constexpr int kInset = 4;
  static constexpr int kWidth = kCellWidth - 2 * kInset, kHeight = kCellHeight - 2 * kInset;
  std::vector<std::array<std::uint8_t, 3>> pixels;

  Cell(const Picture& guide, int piece) {
    const int x0 = piece % 3 * kCellWidth + kInset, y0 = piece / 3 * kCellHeight + kInset;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const std::uint8_t* p = guide.at(x0 + x, y0 + y);
        pixels.push_back({p[0], p[1], p[2]});
      }
  }
};

// Mean |dRGB| between two pieces, pixel by pixel over their cells: 0 for the same picture.
double pieceDistance(const Cell& a, const Cell& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    sum += colourDistance(a.pixels[i].data(), b.pixels[i].data());
  return sum / a.pixels.size();
}

// Share of a piece's pixels within 40 (on every channel) of its most common colour: near 1 for a
// patch of plain sky, sea or ground, whatever soft gradient it has, and high too for a piece
// that is all one flat colour; a piece that shows something has a good share of other colours.
double plainShare(const Cell& cell) {
  std::map<int, int> counts;
  for (const auto& p : cell.pixels) ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
  const int mode = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                     return a.second < b.second;
                   })->first;
  const int centre[3] = {(mode >> 8) * 16 + 8, (mode >> 4 & 15) * 16 + 8, (mode & 15) * 16 + 8};
  long near = 0;
  for (const auto& p : cell.pixels)
    if (std::abs(p[0] - centre[0]) <= 40 && std::abs(p[1] - centre[1]) <= 40 &&
        std::abs(p[2] - centre[2]) <= 40)
      ++near;
  return double(near) / cell.pixels.size();
}

// Mean |dRGB| between the finished picture (every piece placed) and what the board shows before
// any piece is placed: the guide at its opacity over the background.
double placedAgainstGuide(const Picture& guide, const Picture& background) {
  const int left = int(std::lround(kGuideCentreX - kPictureWidth / 2.0));
  const int top = int(std::lround(1024 - kGuideCentreY - kPictureHeight / 2.0));
  double sum = 0;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::uint8_t* g = guide.at(x, y);
      const std::uint8_t* b = background.at(left + x, top + y);
      std::uint8_t shown[3];
      for (int c = 0; c < 3; ++c)
        shown[c] = std::uint8_t(std::lround(b[c] + (g[c] - b[c]) * kGuideOpacity));
      sum += colourDistance(g, shown);
    }
  return sum / (double(kPictureWidth) * kPictureHeight);
}

std::string partName(int level, int piece) {
  char name[64];
  std::snprintf(name, sizeof name, "L%d_puzzle_big_parts_%02d.png", level, piece + 1);
  return name;
}

// The shallowest tab of a level, as a share of its edge's length, for the edges between columns
// (192 long) and between rows (216 long), measured on the big parts where the game draws them.
struct TabShare {
  double sides = 1, upDown = 1;
};

TabShare shallowestTabs(int level) {
  const double guideLeft = kGuideCentreX - kPictureWidth / 2.0,
               guideTop = kGuideCentreY + kPictureHeight / 2.0;
  TabShare share;
  for (int k = 0; k < 9; ++k) {
    const Picture part = loadPicture(assetPath(partName(level, k)));
    // The part is drawn centred on its board point: its top left corner in guide pixels.
    const double originX = BOARD_POSITIONS[k].x - part.width / 2.0 - guideLeft;
    const double originY = guideTop - (BOARD_POSITIONS[k].y + part.height / 2.0);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x)
        if (part.at(x, y)[3] > 127) {
          left = std::min(left, originX + x), right = std::max(right, originX + x + 1);
          top = std::min(top, originY + y), bottom = std::max(bottom, originY + y + 1);
        }
    // How far the part reaches past each side of its cell: a tab's depth where that side has one.
    const double x0 = k % 3 * kCellWidth, y0 = k / 3 * kCellHeight;
    for (double reach : {x0 - left, right - (x0 + kCellWidth)})
      if (reach > 3) share.sides = std::min(share.sides, reach / kCellHeight);
    for (double reach : {y0 - top, bottom - (y0 + kCellHeight)})
      if (reach > 3) share.upDown = std::min(share.upDown, reach / kCellWidth);
  }
  return share;
}

struct LevelRow {
  int level = 0;
  int alikeA = 0, alikeB = 0;
  double alike = 1e9;
  int plainest = 0;
  double plainestShare = 0;
  double contrast = 0;
  TabShare tabs;
};

// Thresholds. Any two pieces of a level differ by 40 or more, pieces of two levels by 24 or more
// (one corner drawn the same in two pictures measures about 1); no piece is more than 80 % one
// colour; the finished picture stands 55 or more from the guide it covers; side knobs reach at
// least a fifth of their edge, top and bottom knobs a tenth (the tray rows hold them there).
constexpr double kLeastPairDistance = 40;
constexpr double kLeastCrossLevelDistance = 24;
constexpr double kMostPlainShare = 0.80;
constexpr double kLeastPlacedContrast = 55;
constexpr double kLeastSideTabShare = 0.20, kLeastUpDownTabShare = 0.10;

// The cutter places each big part for the board point the game drops it on; the two tables
// must agree, or a placed piece would sit beside its place in the guide.
TEST(ArtMeasures, TheGameDrawsEachPartWhereTheCutterPlacedIt) {
  for (int k = 0; k < 9; ++k) {
    EXPECT_NEAR(BOARD_POSITIONS[k].x, assets::kBoardPositions[k].x, 1e-4) << "piece " << k + 1;
    EXPECT_NEAR(BOARD_POSITIONS[k].y, assets::kBoardPositions[k].y, 1e-4) << "piece " << k + 1;
  }
}

TEST(ArtMeasures, EveryPieceOfEveryLevelReadsOnItsOwn) {
  const Picture background = loadPicture(assetPath("playarea_bg.png"));
  ASSERT_EQ(background.width, 768);
  ASSERT_EQ(background.height, 1024);
  std::vector<std::vector<Cell>> cells;
  std::vector<LevelRow> rows;
  for (int level = 1; level <= 24; ++level) {
    const Picture guide = loadPicture(assetPath("L" + std::to_string(level) + "_bg.png"));
    ASSERT_EQ(guide.width, kPictureWidth);
    LevelRow row;
    row.level = level;
    cells.emplace_back();
    for (int k = 0; k < 9; ++k) cells.back().emplace_back(guide, k);
    for (int i = 0; i < 9; ++i) {
      const double share = plainShare(cells.back()[i]);
      if (share > row.plainestShare) row.plainestShare = share, row.plainest = i + 1;
      for (int j = i + 1; j < 9; ++j) {
        const double d = pieceDistance(cells.back()[i], cells.back()[j]);
        if (d < row.alike) row.alike = d, row.alikeA = i + 1, row.alikeB = j + 1;
      }
    }
    row.contrast = placedAgainstGuide(guide, background);
    row.tabs = shallowestTabs(level);
    rows.push_back(row);
  }

  std::printf(
      "level  most alike pair  plainest piece  placed vs guide  shallowest tab (sides, up/down)\n");
  for (const LevelRow& r : rows) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    std::printf("L%-5d %d & %d  %5.1f     %d  %.2f         %5.1f            %.2f  %.2f\n", r.level,
                r.alikeA, r.alikeB, r.alike, r.plainest, r.plainestShare, r.contrast, r.tabs.sides,
                r.tabs.upDown);
    EXPECT_GE(r.alike, kLeastPairDistance)
        << "pieces " << r.alikeA << " and " << r.alikeB << " look alike";
    EXPECT_LE(r.plainestShare, kMostPlainShare) << "piece " << r.plainest << " is plain";
    EXPECT_GE(r.contrast, kLeastPlacedContrast) << "placed pieces hardly stand out from the guide";
    EXPECT_GE(r.tabs.sides, kLeastSideTabShare);
    EXPECT_GE(r.tabs.upDown, kLeastUpDownTabShare);
  }

  // The nearest pair of pieces from two different levels.
  double nearest = 1e9;
  std::string nearestPair;
  for (std::size_t a = 0; a < cells.size(); ++a)
    for (std::size_t b = a + 1; b < cells.size(); ++b)
      for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
          const double d = pieceDistance(cells[a][i], cells[b][j]);
          if (d < nearest)
            nearest = d, nearestPair = "L" + std::to_string(a + 1) + " piece " +
                                       std::to_string(i + 1) + " & L" + std::to_string(b + 1) +
                                       " piece " + std::to_string(j + 1);
        }
  std::printf("nearest pieces of two levels: %s, %.1f\n", nearestPair.c_str(), nearest);
  EXPECT_GE(nearest, kLeastCrossLevelDistance) << nearestPair;
}

}  // namespace
}  // namespace asset_test
