// Picking pieces up, carrying them, snapping them onto their own places and dropping them
// back, driven with a finger the way a child plays.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "toolkit/core/director.h"
#include "toolkit/core/log.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"

namespace {

using tk::Vec2;

const auto kTap = effect("Button Tap.wav");
const auto kBell = effect("Bell.mp3");

// The release line must match to the last character: %f prints six decimals, so a release at (300,
// 560) is expected as "x==>300.000000,y==>560.000000".
std::string endLine(Vec2 world) { return tk::format("x==>%f,y==>%f", world.x, world.y); }

void expectInTray(PlayFixture& f, int piece) {
  PlayDriver d = f.driver();
  const tk::Sprite* s = d.smallPart(piece);
  EXPECT_FALSE(d.placed(piece));
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->position(), d.trayHome(piece));
  EXPECT_FLOAT_EQ(s->scaleX(), d.screenScale().x);
  EXPECT_FLOAT_EQ(s->scaleY(), d.screenScale().y);
  EXPECT_FALSE(d.bigPart(piece)->isVisible());
}

void expectPlaced(PlayFixture& f, int piece) {
  PlayDriver d = f.driver();
  EXPECT_TRUE(d.placed(piece));
  EXPECT_FALSE(d.smallPart(piece)->isVisible());
  EXPECT_EQ(d.smallPart(piece)->position(), d.boardPoint(piece));
  EXPECT_TRUE(d.bigPart(piece)->isVisible());
  EXPECT_EQ(d.bigPart(piece)->position(), d.boardPoint(piece));
}

class SolveOrderTest : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(SolveOrderTest, EveryPieceSnapsInWithABellAndTheLevelCompletes) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.startLevel(5);
  for (int piece : GetParam()) {
    SCOPED_TRACE(piece);
    const std::size_t mark = f.harness().audioCalls().size();
    d.solvePiece(piece);
    expectPlaced(f, piece);
    EXPECT_EQ(d.held(), 0);
    EXPECT_EQ(f.audioSince(mark), (std::vector{kTap, kBell}));
  }
  ASSERT_GT(f.runUntil([&] { return d.popup().title != nullptr; }, 1.0), 0);
  EXPECT_EQ(d.popup().title->fileName(), "level-complete.png");
}

INSTANTIATE_TEST_SUITE_P(Orders, SolveOrderTest,
                         ::testing::Values(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                           std::vector<int>{9, 4, 7, 1, 6, 3, 8, 5, 2}));

struct EdgeCase {
  const char* name;
  float extra;  // beyond one dot width from the board point, in points
  bool places;
};
// Found by GoogleTest through the type's namespace, so a failure names the case instead of dumping
// its bytes.
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class CaptureEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// The finger, not the enlarged piece, decides: one dot width away the boxes touch.
TEST_P(CaptureEdgeTest, FingerOneDotWidthAwayPlacesAndAnyFurtherDoesNot) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(15);
  f.startLevel(2);
  const float dot = d.probe()->boundingBox().size.width;
  ASSERT_GT(dot, 0);
  const Vec2 board = d.boardPoint(5);
  const Vec2 stop{board.x + dot + GetParam().extra, board.y};
  // Come in from the side so that no earlier move is nearer than the last one.
  f.harness().touchBegin(0, f.centre(d.smallPart(5)));
  f.harness().touchMove(0, {stop.x + 100, stop.y});
  f.harness().touchMove(0, {stop.x + 50, stop.y});
  f.harness().touchMove(0, stop);
  f.harness().touchEnd(0, stop);
  if (GetParam().places) {
    expectPlaced(f, 5);
  } else {
    f.frame();
    expectInTray(f, 5);
    EXPECT_EQ(d.smallPart(5)->localZOrder(), 65);  // raised by the drag, not lowered again
    EXPECT_EQ(d.probe()->position(), (Vec2{10000 * d.screenScale().x, 10000 * d.screenScale().y}));
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, CaptureEdgeTest,
                         ::testing::Values(EdgeCase{"OnTheEdge", 0, true},
                                           EdgeCase{"JustOutside", 0.5f, false},
                                           EdgeCase{"Inside", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DraggingTest, OnlyTheOwnTargetPlacesAPiece) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  const Vec2 otherTarget = d.boardPoint(5);
  f.harness().drag({f.centre(d.smallPart(1)), otherTarget, d.boardPoint(6), otherTarget}, 0, 3);
  f.frame();
  expectInTray(f, 1);
  EXPECT_EQ(d.placedCount(), 0);
  EXPECT_FALSE(l->isScheduled("PuzzleCompleted"));
}

TEST(DraggingTest, HeldPieceFollowsTheFingerAboveEveryOtherPiece) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  const Vec2 home = f.centre(d.smallPart(3));
  f.harness().touchBegin(0, home);
  EXPECT_EQ(d.held(), 3);
  EXPECT_FLOAT_EQ(d.smallPart(3)->scaleX(), 2 * d.screenScale().x);
  EXPECT_FLOAT_EQ(d.smallPart(3)->scaleY(), 2 * d.screenScale().y);
  EXPECT_EQ(d.smallPart(3)->position(), d.trayHome(3));  // grows in its slot

  const Vec2 somewhere{300, 560};
  f.harness().touchMove(0, somewhere);
  EXPECT_EQ(d.smallPart(3)->position(), somewhere);
  EXPECT_EQ(d.probe()->position(), somewhere);
  EXPECT_EQ(d.smallPart(3)->localZOrder(), 65);
  EXPECT_NE(l->children().back().get(), d.smallPart(3));  // the controls stay above
  auto lastOf65 = std::find_if(l->children().rbegin(), l->children().rend(),
                               [](const auto& c) { return c->localZOrder() == 65; });
  EXPECT_EQ(lastOf65->get(), d.smallPart(3));

  f.harness().clearLog();
  f.harness().touchEnd(0, somewhere);
  EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{endLine(somewhere)});
  expectInTray(f, 3);
  EXPECT_EQ(d.held(), 0);
}

TEST(DraggingTest, PickUpAndReleaseWithoutMovingReturnsToTheSameSlot) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(15);
  f.startLevel(1);
  const Vec2 at = f.centre(d.smallPart(7));
  f.harness().touchBegin(0, at);
  EXPECT_FLOAT_EQ(d.smallPart(7)->scaleX(), 2 * d.screenScale().x);
  f.harness().touchEnd(0, at);
  expectInTray(f, 7);
  EXPECT_EQ(d.smallPart(7)->localZOrder(), 60);
}

// The middle of where the boxes of two pieces overlap, if they do.
std::optional<Vec2> overlapOf(const PlayDriver& d, int a, int b) {
  const tk::Rect boxA = d.smallPart(a)->boundingBox();
  const tk::Rect boxB = d.smallPart(b)->boundingBox();
  if (!boxA.intersectsRect(boxB)) return std::nullopt;
  return Vec2{(std::max(boxA.minX(), boxB.minX()) + std::min(boxA.maxX(), boxB.maxX())) / 2,
              (std::max(boxA.minY(), boxB.minY()) + std::min(boxA.maxY(), boxB.maxY())) / 2};
}

// Tray pieces overlap. The child gets the piece drawn on top where the finger lands: in the
// tray, where all wait at one z-order, the one added last (the highest number), unless a
// piece has been carried and dropped back since, which then lies above the others.
TEST(DraggingTest, TheTouchLiftsThePieceDrawnOnTop) {
  int overlaps = 0;
  for (std::uint32_t r = 0; r < 19; ++r) {
    SCOPED_TRACE("arrangement " + std::to_string(r + 1));
    PlayFixture f;
    PlayDriver d = f.driver();
    f.fixTray(r);
    f.startLevel(1);
    std::optional<std::pair<int, Vec2>> beneath;
    for (int a = 1; a <= 9; ++a) {
      for (int b = a + 1; b <= 9; ++b) {
        const std::optional<Vec2> both = overlapOf(d, a, b);
        if (!both) continue;
        ++overlaps;
        if (!beneath) beneath = {a, *both};
        int top = 0;
        for (int n = 1; n <= 9; ++n)
          if (d.smallPart(n)->boundingBox().containsPoint(*both)) top = n;
        f.harness().touchBegin(0, *both);
        EXPECT_EQ(d.held(), top) << "pieces " << a << " and " << b;
        f.harness().touchEnd(0, *both);
        expectInTray(f, top);
      }
    }
    if (!beneath) continue;
    const auto [a, both] = *beneath;
    f.harness().drag({f.centre(d.smallPart(a)), {300, 500}});
    f.harness().touchBegin(0, both);
    EXPECT_EQ(d.held(), a) << "piece " << a << " dropped back";
    f.harness().touchEnd(0, both);
  }
  EXPECT_GT(overlaps, 0) << "no tray arrangement has overlapping pieces";
}

TEST(DraggingTest, TouchOnNothingIsClaimedAndChangesNothing) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(15);
  f.startLevel(1);
  const std::size_t mark = f.harness().audioCalls().size();
  f.harness().clearLog();
  f.harness().drag({{300, 300}, {320, 350}, {350, 400}});
  EXPECT_EQ(d.lastTouch(), (Vec2{350, 400}));
  EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{endLine({350, 400})});
  EXPECT_TRUE(f.audioSince(mark).empty());
  for (int k = 1; k <= 9; ++k) expectInTray(f, k);
}

TEST(DraggingTest, PlacedPieceStaysWhileTheFingerGoesOnAndCannotBeTakenAgain) {
  PlayFixture f;
  PlayDriver d = f.driver();
  f.fixTray(15);
  f.startLevel(1);
  f.harness().touchBegin(0, f.centre(d.smallPart(4)));
  f.harness().touchMove(0, d.boardPoint(4));
  expectPlaced(f, 4);
  f.harness().touchMove(0, {500, 700});
  f.harness().clearLog();
  f.harness().touchEnd(0, {500, 700});
  expectPlaced(f, 4);
  EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{endLine({500, 700})});

  const std::size_t mark = f.harness().audioCalls().size();
  f.harness().tap(d.boardPoint(4));
  EXPECT_EQ(d.held(), 0);
  EXPECT_TRUE(f.audioSince(mark).empty());
  expectPlaced(f, 4);
}

// One selection for all fingers: a second finger's pick-up takes the selection over, and the
// piece the first finger carried goes back to its tray instead of being left on the board.
// Whichever finger lifts first drops the piece held then.
TEST(DraggingTest, SecondFingerTakesOverAndTheFirstPieceGoesHome) {
  for (const bool firstLiftsFirst : {true, false}) {
    SCOPED_TRACE(firstLiftsFirst ? "first finger lifts first" : "second finger lifts first");
    PlayFixture f;
    PlayDriver d = f.driver();
    f.fixTray(15);
    f.startLevel(1);
    f.harness().touchBegin(1, f.centre(d.smallPart(1)));
    f.harness().touchMove(1, {450, 500});
    f.harness().touchBegin(2, f.centre(d.smallPart(2)));
    EXPECT_EQ(d.held(), 2);
    expectInTray(f, 1);
    f.harness().touchMove(firstLiftsFirst ? 2 : 1, {350, 450});
    EXPECT_EQ(d.smallPart(2)->position(), (Vec2{350, 450}));
    f.harness().touchEnd(firstLiftsFirst ? 1 : 2, {350, 450});
    EXPECT_EQ(d.held(), 0);
    f.harness().touchMove(firstLiftsFirst ? 2 : 1, {300, 300});
    f.harness().touchEnd(firstLiftsFirst ? 2 : 1, {300, 300});
    for (int n = 1; n <= 9; ++n) expectInTray(f, n);
  }
}

// A finger the system takes away never ends: a cancelled touch, or the phone put away
// mid-drag. The piece it held goes back to its tray, and the finger's later moves carry
// nothing; picked up again, the piece snaps in as always.
TEST(DraggingTest, FingerTakenAwaySendsTheHeldPieceHome) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "background and back" : "touch cancelled");
    PlayFixture f;
    PlayDriver d = f.driver();
    f.fixTray(15);
    f.startLevel(1);
    f.harness().touchBegin(1, f.centre(d.smallPart(5)));
    f.harness().touchMove(1, {250, 650});
    f.harness().clearLog();
    if (background) {
      f.harness().enterBackground();
      f.harness().step(5);
      f.harness().enterForeground();
    } else {
      f.harness().touchCancel(1, {600, 300});
    }
    EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{"touch cancelled"});
    EXPECT_EQ(d.held(), 0);
    expectInTray(f, 5);

    f.harness().touchMove(1, d.boardPoint(5));
    f.harness().touchEnd(1, d.boardPoint(5));
    expectInTray(f, 5);
    d.solvePiece(5);
    expectPlaced(f, 5);
  }
}

TEST(DraggingTest, SoundOffPlacesSilently) {
  PlayFixture f;
  PlayDriver d = f.driver();
  MUSIC = 0;
  f.startLevel(1);
  const std::size_t mark = f.harness().audioCalls().size();
  d.solvePiece(8);
  expectPlaced(f, 8);
  EXPECT_TRUE(f.audioSince(mark).empty());
  EXPECT_EQ(d.held(), 0);
}

}  // namespace
