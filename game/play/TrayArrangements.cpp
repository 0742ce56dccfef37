/*
 * Turns one 32-bit draw into a row of TRAY_ARRANGEMENTS and copies the slot points it names into
 * the layer, which has to happen before addPieces positions the small parts.
 */
#include "play/TrayArrangements.h"

#include <stdlib.h>

#include <utility>

#include "play/LevelScene1.h"

namespace {

std::function<std::uint32_t()>& randomSource() {
  static std::function<std::uint32_t()> source;
  return source;
}

std::uint32_t drawRandom() {
  const auto& source = randomSource();
  return source ? source() : arc4random();
}

}  // namespace

void setTrayRandomSource(std::function<std::uint32_t()> source) {
  randomSource() = std::move(source);
}

int trayArrangementFor(std::uint32_t r) {
  // high is exclusive: r % 19 gives 0..18, so r = 0 selects 1, r = 18 selects 19 and r = 19
  // selects 1 again.
  constexpr std::uint32_t low = 1, high = 20;
  return static_cast<int>(low + r % (high - low));
}

void chooseTrayArrangement(LevelScene1& layer) {
  const int arrangement = trayArrangementFor(drawRandom());
  const int* slots = TRAY_ARRANGEMENTS[arrangement - 1];
  for (int k = 0; k < 9; ++k) {
    const TraySlot& slot = TRAY_SLOTS[slots[k] - 1];
    layer.trayX[k] = slot.x;
    layer.trayY[k] = slot.y;
  }
}
