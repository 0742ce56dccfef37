// The random start layout of the tray: which arrangement a draw picks and where that puts
// every piece on screen.
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "PlayFixture.h"
#include "play/TrayArrangements.h"
#include "toolkit/core/sprite.h"

namespace {

using Homes = std::array<TraySlot, 9>;

// One fixed draw with its expected result. The places are design points, before the phone's
// sideways squeeze.
struct DrawCase {
  std::uint32_t r;
  int arrangement;
  Homes homes;  // design points of pieces 1..9
};
// Names the case by its draw alone, as the nine places would swamp the failure message.
void PrintTo(const DrawCase& c, std::ostream* out) { *out << "r " << c.r; }

class TrayDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(TrayDrawTest, DrawPicksTheArrangementAndPlacesThePiecesOnItsSlots) {
  const DrawCase& c = GetParam();
  EXPECT_EQ(trayArrangementFor(c.r), c.arrangement);

  PlayFixture f(kPhone);
  PlayDriver d = f.driver();
  // Set before startLevel, which takes the draw while it builds the tray.
  setTrayRandomSource([&] { return c.r; });
  f.startLevel(4);
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE(k);
    // The phone squeezes x to three quarters and leaves y alone, so 606 becomes 454.5. Products of
    // whole numbers and 0.75 are exact in a float at this size, which allows the exact comparison
    // below.
    const tk::Vec2 home{static_cast<float>(c.homes[k - 1].x) * 0.75f,
                        static_cast<float>(c.homes[k - 1].y)};
    EXPECT_EQ(d.trayHome(k), home);
    EXPECT_EQ(d.smallPart(k)->position(), home);
  }
}

// Entry k - 1 is the place of piece k. The points are written out by hand rather than read from
// TRAY_ARRANGEMENTS, so a slip in that table shows up here.
const Homes kArrangement1 = {{{160, 878},
                              {530, 778},
                              {440, 878},
                              {400, 778},
                              {105, 778},
                              {250, 778},
                              {606, 878},
                              {300, 878},
                              {660, 778}}};
const Homes kArrangement6 = {{{105, 778},
                              {440, 878},
                              {400, 778},
                              {606, 878},
                              {530, 778},
                              {160, 878},
                              {250, 778},
                              {660, 778},
                              {300, 878}}};
const Homes kArrangement16 = {{{440, 878},
                               {606, 878},
                               {105, 778},
                               {250, 778},
                               {400, 778},
                               {530, 778},
                               {660, 778},
                               {160, 878},
                               {300, 878}}};
const Homes kArrangement19 = {{{660, 778},
                               {160, 878},
                               {530, 778},
                               {250, 778},
                               {440, 878},
                               {105, 778},
                               {606, 878},
                               {400, 778},
                               {300, 878}}};

// The cases fit r % 19 + 1: 18 gives the last arrangement and 19 wraps to the first. The largest
// 32-bit draw leaves 5 and gives 6, so the draw must be handled as unsigned.
INSTANTIATE_TEST_SUITE_P(Draws, TrayDrawTest,
                         ::testing::Values(DrawCase{0, 1, kArrangement1},
                                           DrawCase{18, 19, kArrangement19},
                                           DrawCase{19, 1, kArrangement1},
                                           DrawCase{4294967295u, 6, kArrangement6},
                                           DrawCase{15, 16, kArrangement16}),
                         [](const auto& info) { return "r_" + std::to_string(info.param.r); });

TEST(TrayArrangementsTest, EveryArrangementFillsEachSlotOnceFourUpFiveDown) {
  std::set<std::vector<int>> rows;
  for (const auto& row : TRAY_ARRANGEMENTS) {
    std::vector<int> slots(row, row + 9);
    // Stored before sorting. Once sorted, all rows look alike and the set would shrink to a single
    // entry.
    rows.insert(slots);
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Slot numbers run from 1, hence the s - 1. The four slots at y 878 form one row and the five
    // at 778 the other.
    EXPECT_EQ(std::count_if(row, row + 9, [](int s) { return TRAY_SLOTS[s - 1].y == 878; }), 4);
    EXPECT_EQ(std::count_if(row, row + 9, [](int s) { return TRAY_SLOTS[s - 1].y == 778; }), 5);
  }
  EXPECT_EQ(rows.size(), 19u);
}

TEST(TrayArrangementsTest, DrawsCoverOneToNineteenOnly) {
  std::set<int> seen;
  // A hundred draws go round the 19 arrangements more than five times. Nineteen different values
  // with lowest 1 and highest 19 leave no gap and nothing outside.
  for (std::uint32_t r = 0; r < 100; ++r) seen.insert(trayArrangementFor(r));
  EXPECT_EQ(seen.size(), 19u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 19);
}

TEST(TrayArrangementsTest, SlotFourOnAPhoneIsSqueezedOnlyAcross) {
  PlayFixture f(kPhone);
  setTrayRandomSource([] { return 0u; });  // arrangement 1: piece 7 in slot 4
  f.startLevel(1);
  // Slot 4 has the design point (606, 878), and 606 * 0.75 is 454.5.
  EXPECT_EQ(f.driver().smallPart(7)->position(), (tk::Vec2{454.5f, 878}));
}

}  // namespace
