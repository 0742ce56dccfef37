// The cut of every level, measured from the finished files: the nine big parts drawn centred
// on their board points rebuild the guide picture; the small parts are the same pieces at half
// size; every interior edge has a tab; the small parts fit the tray slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/tool/layout.h"
#include "play/TrayArrangements.h"
#include "test_images.h"

namespace asset_test {
namespace {

// Where the play scene draws the art and how the picture is cut: the asset tool's own table.
using assets::kBoardPositions;
using assets::kCellHeight;
using assets::kCellWidth;
using assets::kPictureHeight;
using assets::kPictureWidth;
using assets::Point;

std::string partName(int level, const char* kind, int piece) {
  char name[64];
  std::snprintf(name, sizeof name, "L%d_puzzle_%s_parts_%02d.png", level, kind, piece + 1);
  return name;
}

// One level's files, and each big part's coverage laid over the guide's pixel grid.
struct LevelArt {
  explicit LevelArt(int level) {
    guide = loadPicture(assetPath("L" + std::to_string(level) + "_bg.png"));
    for (int k = 0; k < 9; ++k) {
      big[k] = loadPicture(assetPath(partName(level, "big", k)));
      small[k] = loadPicture(assetPath(partName(level, "small", k)));
      // The sprite is drawn centred on its board point: its top left corner in guide pixels.
      const Point corner = assets::designToPicture(
          {kBoardPositions[k].x - big[k].width / 2.0, kBoardPositions[k].y + big[k].height / 2.0});
      originX[k] = corner.x;
      originY[k] = corner.y;
    }
  }
  // Premultiplied sample of big part k at a point of the guide picture.
  Sample bigAt(int k, double x, double y) const {
    return sampleAt(big[k], x - originX[k], y - originY[k]);
  }

  Picture guide;
  std::array<Picture, 9> big, small;
  std::array<double, 9> originX{}, originY{};
};

class LevelCut : public ::testing::TestWithParam<int> {};

TEST_P(LevelCut, BigPartsOnTheirBoardPointsRebuildTheGuidePicture) {
  const LevelArt art(GetParam());
  ASSERT_EQ(art.guide.width, kPictureWidth);
  for (int k = 0; k < 9; ++k) ASSERT_FALSE(art.big[k].empty()) << k;

  // Sub-pixel offsets differ from part to part, so the parts are resampled onto the guide's
  // grid; the resampling blurs seams and edges by under a pixel, which the limits allow for.
  std::vector<double> coverage(std::size_t(kPictureWidth) * kPictureHeight);
  long pixels = 0, offColour = 0;
  double colourError = 0;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      Sample sum;
      for (int k = 0; k < 9; ++k) {
        const Sample s = art.bigAt(k, x + 0.5, y + 0.5);
        sum.r += s.r, sum.g += s.g, sum.b += s.b, sum.a += s.a;
      }
      ++pixels;
      coverage[std::size_t(y) * kPictureWidth + x] = sum.a;
      if (sum.a < 0.97) continue;
      const std::uint8_t* g = art.guide.at(x, y);
      const double d =
          std::max({std::abs(sum.r / sum.a * 255 - g[0]), std::abs(sum.g / sum.a * 255 - g[1]),
                    std::abs(sum.b / sum.a * 255 - g[2])});
      colourError += d;
      if (d > 24) ++offColour;
    }
  // Coverage over each 5 x 5 neighbourhood inside the picture's border (where the border's
  // own anti-aliasing shows): a gap or an overlap of a pixel along a seam moves it by a third
  // over the seam's whole length; resampling a sound seam moves it by a few hundredths, and by
  // up to a tenth only where corners meet.
  double worstCoverage = 1, mostCoverage = 1;
  long offWindows = 0;
  for (int y = 3; y + 3 < kPictureHeight; ++y)
    for (int x = 3; x + 3 < kPictureWidth; ++x) {
      double local = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          local += coverage[std::size_t(y + dy) * kPictureWidth + x + dx] / 25;
      worstCoverage = std::min(worstCoverage, local);
      mostCoverage = std::max(mostCoverage, local);
      if (std::abs(local - 1) > 0.05) ++offWindows;
    }
  const double offCoverage = offWindows;
  EXPECT_GT(worstCoverage, 0.88);
  EXPECT_LT(mostCoverage, 1.12);
  EXPECT_LT(offCoverage / pixels, 0.001);
  // Colour: the parts show the guide's own pixels, up to resampling and palette rounding (a
  // mean of 0.8 to 2.1 of 255, depending on how much fine detail a picture has).
  EXPECT_LT(colourError / pixels, 2.6);
  EXPECT_LT(double(offColour) / pixels, 0.045);
}

TEST_P(LevelCut, EachBigPartLinesUpWithTheGuideToAQuarterPixel) {
  const LevelArt art(GetParam());
  // Mean colour difference between part k, moved by (dx, dy), and the guide, over the pixels
  // the part covers fully. It is smallest where the part sits exactly on its share.
  auto mismatch = [&](int k, double dx, double dy) {
    double error = 0;
    long n = 0;
    for (int y = 0; y < kPictureHeight; y += 2)
      for (int x = 0; x < kPictureWidth; x += 2) {
        const Sample s = art.bigAt(k, x + 0.5 - dx, y + 0.5 - dy);
        if (s.a < 0.999) continue;
        const std::uint8_t* g = art.guide.at(x, y);
        error +=
            std::abs(s.r * 255 - g[0]) + std::abs(s.g * 255 - g[1]) + std::abs(s.b * 255 - g[2]);
        ++n;
      }
    return error / n;
  };
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k + 1));
    double bestX = 0, bestY = 0, leastX = 1e9, leastY = 1e9;
    for (double shift = -1; shift <= 1.001; shift += 0.25) {
      const double ex = mismatch(k, shift, 0), ey = mismatch(k, 0, shift);
      if (ex < leastX) leastX = ex, bestX = shift;
      if (ey < leastY) leastY = ey, bestY = shift;
    }
    EXPECT_NEAR(bestX, 0, 0.26);
    EXPECT_NEAR(bestY, 0, 0.26);
  }
}

TEST_P(LevelCut, BigPartsStayInsideThePicture) {
  const LevelArt art(GetParam());
  // Outer edges are straight along the picture's border: no part reaches past it.
  for (int k = 0; k < 9; ++k) {
    double outside = 0;
    const Picture& p = art.big[k];
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const double gx = art.originX[k] + x + 0.5, gy = art.originY[k] + y + 0.5;
        if (gx < -0.5 || gy < -0.5 || gx > kPictureWidth + 0.5 || gy > kPictureHeight + 0.5)
          outside += p.at(x, y)[3] / 255.0;
      }
    EXPECT_LT(outside, 0.5) << "piece " << k + 1;
  }
}

TEST_P(LevelCut, EveryInteriorEdgeHasATabOnOneSideAndABlankOnTheOther) {
  const LevelArt art(GetParam());
  // How far piece k reaches past a cell line, and how much of it lies there (in pixels).
  struct Reach {
    double depth = 0, area = 0;
  };
  auto reachAcross = [&](int k, bool vertical, double line, int direction, double from, double to) {
    Reach r;
    for (double along = from; along < to; along += 1)
      for (double past = 3; past < 40; past += 1) {
        const double x = vertical ? line + direction * past : along;
        const double y = vertical ? along : line + direction * past;
        const double a = art.bigAt(k, x, y).a;
        r.area += a;
        if (a > 0.5) r.depth = std::max(r.depth, past);
      }
    return r;
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int k = r * 3 + c;
      std::vector<std::pair<Reach, Reach>> edges;  // (this piece into the neighbour, back)
      if (c < 2) {
        const double line = (c + 1) * kCellWidth, top = r * kCellHeight, bottom = top + kCellHeight;
        edges.push_back({reachAcross(k, true, line, +1, top, bottom),
                         reachAcross(k + 1, true, line, -1, top, bottom)});
      }
      if (r < 2) {
        const double line = (r + 1) * kCellHeight, left = c * kCellWidth, right = left + kCellWidth;
        edges.push_back({reachAcross(k, false, line, +1, left, right),
                         reachAcross(k + 3, false, line, -1, left, right)});
      }
      for (const auto& [forth, back] : edges) {
        SCOPED_TRACE("edge after piece " + std::to_string(k + 1));
        const Reach& tab = forth.area > back.area ? forth : back;
        const Reach& blank = forth.area > back.area ? back : forth;
        EXPECT_GE(tab.depth, 12) << "the tab is too shallow to read as one";
        EXPECT_GT(tab.area, 200);
        EXPECT_LT(blank.area, 10) << "both pieces reach across the same edge";
      }
    }
}

// Box-filters a picture to half size, premultiplied.
std::vector<Sample> halve(const Picture& p, int* width, int* height) {
  *width = p.width / 2;
  *height = p.height / 2;
  std::vector<Sample> out(std::size_t(*width) * *height);
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x) {
      Sample& s = out[std::size_t(y) * *width + x];
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const std::uint8_t* c = p.at(2 * x + dx, 2 * y + dy);
          const double a = c[3] / 255.0 / 4;
          s.r += a * c[0] / 255.0, s.g += a * c[1] / 255.0, s.b += a * c[2] / 255.0, s.a += a;
        }
    }
  return out;
}

TEST_P(LevelCut, SmallPartsAreTheBigPartsAtHalfSize) {
  const LevelArt art(GetParam());
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k + 1));
    const Picture& small = art.small[k];
    ASSERT_FALSE(small.empty());
    // Cropped as tight as keeping the cell centred allows: on each axis one of the outer two
    // lines holds some of the piece (the faintest edge pixels may be stored as clear).
    auto rowUsed = [&](int y) {
      for (int x = 0; x < small.width; ++x)
        if (small.at(x, y)[3]) return true;
      return false;
    };
    auto columnUsed = [&](int x) {
      for (int y = 0; y < small.height; ++y)
        if (small.at(x, y)[3]) return true;
      return false;
    };
    EXPECT_TRUE(rowUsed(0) || rowUsed(1) || rowUsed(small.height - 2) || rowUsed(small.height - 1));
    EXPECT_TRUE(columnUsed(0) || columnUsed(1) || columnUsed(small.width - 2) ||
                columnUsed(small.width - 1));

    int w = 0, h = 0;
    const std::vector<Sample> half = halve(art.big[k], &w, &h);
    // Line the two up on their centres of coverage, then compare.
    double hx = 0, hy = 0, ha = 0, sx = 0, sy = 0, sa = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double a = half[std::size_t(y) * w + x].a;
        hx += a * x, hy += a * y, ha += a;
      }
    for (int y = 0; y < small.height; ++y)
      for (int x = 0; x < small.width; ++x) {
        const double a = small.at(x, y)[3] / 255.0;
        sx += a * x, sy += a * y, sa += a;
      }
    EXPECT_NEAR(sa, ha, ha * 0.02) << "the small part is not half the big part's size";
    const double shiftX = sx / sa - hx / ha, shiftY = sy / sa - hy / ha;
    double alphaError = 0, colourError = 0;
    long opaque = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Sample& b = half[std::size_t(y) * w + x];
        const Sample s = sampleAt(small, x + 0.5 + shiftX, y + 0.5 + shiftY);
        alphaError += std::abs(b.a - s.a);
        if (b.a > 0.99 && s.a > 0.99) {
          colourError += std::max({std::abs(b.r - s.r), std::abs(b.g - s.g), std::abs(b.b - s.b)});
          ++opaque;
        }
      }
    EXPECT_LT(alphaError / ha, 0.03) << "outlines differ";
    // Resampling leaves up to 8 (of 255) at the art's sharp edges; another part of the
    // picture would differ by far more.
    EXPECT_LT(colourError / opaque * 255, 12.0) << "colours differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCut, ::testing::Range(1, 25));

// Opaque overlap, in pixels, of two small parts lying at two tray slots.
double trayOverlap(const Picture& a, TraySlot slotA, const Picture& b, TraySlot slotB) {
  // Screen pixels, y down from the top of the 1024-point-high design space.
  const double ax = slotA.x - a.width / 2.0, ay = (1024 - slotA.y) - a.height / 2.0;
  const double bx = slotB.x - b.width / 2.0, by = (1024 - slotB.y) - b.height / 2.0;
  const int x0 = int(std::floor(std::max(ax, bx))),
            x1 = int(std::ceil(std::min(ax + a.width, bx + b.width)));
  const int y0 = int(std::floor(std::max(ay, by))),
            y1 = int(std::ceil(std::min(ay + a.height, by + b.height)));
  double overlap = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double pa = sampleAt(a, x + 0.5 - ax, y + 0.5 - ay).a,
                   pb = sampleAt(b, x + 0.5 - bx, y + 0.5 - by).a;
      if (pa > 0.5 && pb > 0.5) overlap += 1;
    }
  return overlap;
}

TEST(TrayFit, SmallPartsInNeighbouringSlotsDoNotHideEachOther) {
  double worstSideBySide = 0, worstAboveBelow = 0;
  for (int level = 1; level <= 24; ++level) {
    std::array<Picture, 9> small;
    for (int k = 0; k < 9; ++k) small[k] = loadPicture(assetPath(partName(level, "small", k)));
    for (int s = 0; s < 9; ++s)
      for (int t = 0; t < 9; ++t) {
        const TraySlot a = TRAY_SLOTS[s], b = TRAY_SLOTS[t];
        const bool sideBySide = a.y == b.y && t == s + 1 && t != 4;
        const bool aboveBelow = a.y > b.y && std::abs(a.x - b.x) < 150;
        if (!sideBySide && !aboveBelow) continue;
        for (int i = 0; i < 9; ++i)
          for (int j = 0; j < 9; ++j) {
            if (i == j) continue;
            const double o = trayOverlap(small[i], a, small[j], b);
            (sideBySide ? worstSideBySide : worstAboveBelow) =
                std::max(sideBySide ? worstSideBySide : worstAboveBelow, o);
          }
      }
  }
  // Side by side the pieces never touch; the rows are only 4 points apart, so there at most
  // one tab tip (some 8 x 20 pixels) rests on the edge of the piece above or below.
  EXPECT_EQ(worstSideBySide, 0);
  EXPECT_LT(worstAboveBelow, 200);
  RecordProperty("worst_overlap_between_rows_px", int(worstAboveBelow));
  std::printf("worst opaque overlap: side by side %.0f px, between rows %.0f px\n", worstSideBySide,
              worstAboveBelow);
}

// The start arrangements as the game lays them out: in every one of them, on every level, how
// much of a small part's picture lies under a part of the other tray row, and how much their
// boxes (where a touch picks a part) overlap.
TEST(TrayFit, NoStartArrangementLetsAPieceCoverAnother) {
  double worstPicture = 0, worstBoxes = 0;
  std::string worstAt;
  for (int level = 1; level <= 24; ++level) {
    std::array<Picture, 9> small;
    for (int k = 0; k < 9; ++k) small[k] = loadPicture(assetPath(partName(level, "small", k)));
    for (const auto& arrangement : TRAY_ARRANGEMENTS)
      for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
          const TraySlot& a = TRAY_SLOTS[arrangement[i] - 1];
          const TraySlot& b = TRAY_SLOTS[arrangement[j] - 1];
          if (a.y <= b.y) continue;  // i in the upper row, j in the lower
          const double picture = trayOverlap(small[i], a, small[j], b);
          const double w = std::min(a.x + small[i].width / 2.0, b.x + small[j].width / 2.0) -
                           std::max(a.x - small[i].width / 2.0, b.x - small[j].width / 2.0);
          const double h = std::min(a.y + small[i].height / 2.0, b.y + small[j].height / 2.0) -
                           std::max(a.y - small[i].height / 2.0, b.y - small[j].height / 2.0);
          worstBoxes = std::max(worstBoxes, std::max(w, 0.0) * std::max(h, 0.0));
          if (picture > worstPicture)
            worstPicture = picture, worstAt = "level " + std::to_string(level) + ", pieces " +
                                              std::to_string(i + 1) + " and " +
                                              std::to_string(j + 1);
        }
  }
  std::printf("worst start arrangement: pictures overlap %.0f px (%s), boxes %.0f px\n",
              worstPicture, worstAt.c_str(), worstBoxes);
  EXPECT_LT(worstPicture, 200) << worstAt;
}

}  // namespace
}  // namespace asset_test
