// Where each of the nine pieces belongs on the board, in design points: the centre of its
// big part and of its drop target. Piece n (1..9) is at index n - 1.
#pragma once

#include "toolkit/core/geometry.h"

inline constexpr tk::Vec2 BOARD_POSITIONS[9] = {
    {168.35379f, 614.831116f},  {383.999573f, 614.831116f}, {597.648682f, 614.831116f},
    {136.406235f, 426.141022f}, {385.996307f, 426.141022f}, {630.594543f, 426.141022f},
    {168.35379f, 236.452591f},  {386.99469f, 235.454239f},  {599.645386f, 235.454239f},
};

// Where the drag probe waits between drags (times the screen scale): far off every box.
inline constexpr float DRAG_DOT_PARK = 10000;
