// Where the play scene puts the level art, in design points (origin bottom left), and how the
// picture is cut. The cutter turns these into image sizes and sub-pixel offsets.
#pragma once

#include <array>

namespace assets {

struct Point {
  double x = 0, y = 0;
};

// The level picture and its guide image: 648 x 576, cut 3 x 3 into cells of 216 x 192.
inline constexpr int kPictureWidth = 648;
inline constexpr int kPictureHeight = 576;
inline constexpr int kColumns = 3;
inline constexpr int kRows = 3;
inline constexpr double kCellWidth = double(kPictureWidth) / kColumns;
inline constexpr double kCellHeight = double(kPictureHeight) / kRows;

// The play scene draws the guide picture centred here.
inline constexpr Point kGuideCentre{383.001221, 425.14267};

// Each big part is drawn centred on its piece's board point; pieces run row by row from the
// top left.
inline constexpr std::array<Point, 9> kBoardPositions{{
    {168.35379, 614.831116},
    {383.999573, 614.831116},
    {597.648682, 614.831116},
    {136.406235, 426.141022},
    {385.996307, 426.141022},
    {630.594543, 426.141022},
    {168.35379, 236.452591},
    {386.99469, 235.454239},
    {599.645386, 235.454239},
}};

// A design point as picture pixels (x right, y down from the picture's top left corner).
inline Point designToPicture(Point p) {
  return {p.x - (kGuideCentre.x - kPictureWidth / 2.0),
          (kGuideCentre.y + kPictureHeight / 2.0) - p.y};
}

}  // namespace assets
