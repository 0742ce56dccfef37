// The nine tray slots, the 19 start arrangements of the pieces over them, and the random
// draw that picks one arrangement for each new play scene.
#pragma once

#include <cstdint>
#include <functional>

class LevelScene1;

struct TraySlot {
  int x;
  int y;
};

// Slots 1..4 are the upper tray row, 5..9 the lower one, left to right (slot s at s - 1).
inline constexpr TraySlot TRAY_SLOTS[9] = {
    {160, 878}, {300, 878}, {440, 878}, {606, 878}, {105, 778},
    {250, 778}, {400, 778}, {530, 778}, {660, 778},
};

// Row a - 1 gives, for pieces 1..9, the slot number each piece starts in.
inline constexpr int TRAY_ARRANGEMENTS[19][9] = {
    {1, 8, 3, 7, 5, 6, 4, 2, 9}, {9, 2, 3, 5, 7, 6, 4, 1, 8}, {4, 9, 1, 6, 3, 8, 5, 2, 7},
    {5, 8, 7, 9, 3, 6, 1, 4, 2}, {2, 7, 4, 9, 1, 6, 3, 8, 5}, {5, 3, 7, 4, 8, 1, 6, 9, 2},
    {8, 5, 2, 7, 4, 9, 1, 6, 3}, {3, 5, 2, 4, 1, 9, 6, 8, 7}, {2, 6, 8, 5, 4, 7, 3, 9, 1},
    {9, 5, 7, 4, 2, 6, 3, 8, 1}, {4, 2, 3, 1, 7, 6, 9, 8, 5}, {1, 7, 3, 8, 9, 4, 2, 6, 5},
    {2, 1, 5, 6, 3, 4, 8, 9, 7}, {3, 4, 1, 2, 8, 9, 5, 6, 7}, {3, 4, 2, 1, 5, 9, 8, 6, 7},
    {3, 4, 5, 6, 7, 8, 9, 1, 2}, {5, 3, 7, 2, 9, 1, 8, 6, 4}, {4, 8, 9, 1, 6, 3, 7, 5, 2},
    {9, 1, 8, 6, 3, 5, 4, 7, 2},
};

// Source of the unsigned 32-bit draw; the C library's arc4random unless a test puts its
// own numbers in (an empty function restores arc4random).
void setTrayRandomSource(std::function<std::uint32_t()> source);

// The arrangement number 1..19 that the draw r selects.
int trayArrangementFor(std::uint32_t r);

// Draws an arrangement and writes every piece's tray home into the layer's trayX / trayY.
void chooseTrayArrangement(LevelScene1& layer);
