// Picking pieces up, carrying them, snapping them onto their own places and dropping them
// back, driven with a finger the way a child plays.
#include <algorithm>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "app/GameState.h"
#include "toolkit/director.h"
#include "toolkit/log.h"
#include "toolkit/menu.h"
#include "toolkit/sprite.h"

namespace {

using tk::Vec2;

const auto kTap = effect("Button Tap.wav");
const auto kBell = effect("Bell.mp3");

// The release line must match to the last character: %f prints six decimals, so a release at (300,
// 560) is expected as "x==>300.000000,y==>560.000000".
std::string endLine(Vec2 world) { return tk::format("x==>%f,y==>%f", world.x, world.y); }

// Piece numbers run from 1 to 9 while the scene's arrays start at 0, hence the piece - 1
// throughout. The z-order is left out on purpose of this check, because a piece that was dragged
// comes home on a higher layer than one that never moved.
void expectInTray(PlayFixture& f, int piece) {
  LevelScene1* l = f.play();
  const tk::Sprite* s = l->smallParts[piece - 1];
  EXPECT_FALSE(l->placed[piece - 1]);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->position(), f.trayHome(piece));
  EXPECT_FLOAT_EQ(s->scaleX(), l->screenScaleX);
  EXPECT_FLOAT_EQ(s->scaleY(), l->screenScaleY);
  EXPECT_FALSE(l->bigParts[piece - 1]->isVisible());
}

// The small and the big sprite both end up on the board point, so only their visibility tells
// which one the child sees.
void expectPlaced(PlayFixture& f, int piece) {
  LevelScene1* l = f.play();
  EXPECT_TRUE(l->placed[piece - 1]);
  EXPECT_FALSE(l->smallParts[piece - 1]->isVisible());
  EXPECT_EQ(l->smallParts[piece - 1]->position(), f.boardPoint(piece));
  EXPECT_TRUE(l->bigParts[piece - 1]->isVisible());
  EXPECT_EQ(l->bigParts[piece - 1]->position(), f.boardPoint(piece));
}

class SolveOrderTest : public ::testing::TestWithParam<std::vector<int>> {};

TEST_P(SolveOrderTest, EveryPieceSnapsInWithABellAndTheLevelCompletes) {
  PlayFixture f;
  LevelScene1* l = f.startLevel(5);
  for (int piece : GetParam()) {
    SCOPED_TRACE(piece);
    // Counting the calls before each piece limits the sound check to that piece: exactly one tap
    // followed by one bell.
    const std::size_t mark = f.harness().audioCalls().size();
    f.solvePiece(piece);
    expectPlaced(f, piece);
    EXPECT_EQ(l->selectedPiece, 0);
    EXPECT_EQ(f.audioSince(mark), (std::vector{kTap, kBell}));
  }
  // runUntil gives -1 when the second runs out, so a popup that never opens fails here before its
  // title is read.
  ASSERT_GT(f.runUntil([&] { return l->popupTitle != nullptr; }, 1.0), 0);
  EXPECT_EQ(l->popupTitle->fileName(), "level-complete.png");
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
  f.fixTray(15);
  LevelScene1* l = f.startLevel(2);
  const float dot = l->dragDot->boundingBox().size.width;
  ASSERT_GT(dot, 0);
  const Vec2 board = f.boardPoint(5);
  // Two boxes of equal width touch when their centres are one width apart. With extra 0 they share
  // an edge, which still places; 0.5 leaves a gap of half a point, and -1 makes them overlap by
  // one point.
  const Vec2 stop{board.x + dot + GetParam().extra, board.y};
  // Come in from the side so that no earlier move is nearer than the last one.
  f.harness().touchBegin(0, f.centre(l->smallParts[4]));
  f.harness().touchMove(0, {stop.x + 100, stop.y});
  f.harness().touchMove(0, {stop.x + 50, stop.y});
  f.harness().touchMove(0, stop);
  f.harness().touchEnd(0, stop);
  if (GetParam().places) {
    expectPlaced(f, 5);
  } else {
    f.frame();
    expectInTray(f, 5);
    EXPECT_EQ(l->smallParts[4]->localZOrder(), 65);  // raised by the drag, not lowered again
    // The probe is back at the far-off spot where the build put it, so it does not linger beside a
    // target after the release.
    EXPECT_EQ(l->dragDot->position(), (Vec2{10000 * l->screenScaleX, 10000 * l->screenScaleY}));
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, CaptureEdgeTest,
                         ::testing::Values(EdgeCase{"OnTheEdge", 0, true},
                                           EdgeCase{"JustOutside", 0.5f, false},
                                           EdgeCase{"Inside", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DraggingTest, OnlyTheOwnTargetPlacesAPiece) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  const Vec2 otherTarget = f.boardPoint(5);
  // Piece 1 is carried over targets 5 and 6 and let go on 5, so it meets foreign targets both in
  // passing and at the release.
  f.harness().drag({f.centre(l->smallParts[0]), otherTarget, f.boardPoint(6), otherTarget}, 0, 3);
  f.frame();
  expectInTray(f, 1);
  // All nine flags are checked, since a mix-up could mark the target's owner as placed instead of
  // the piece in hand.
  for (bool p : l->placed) EXPECT_FALSE(p);
  EXPECT_FALSE(l->isScheduled("PuzzleCompleted"));
}

TEST(DraggingTest, HeldPieceFollowsTheFingerAboveEveryOtherPiece) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  const Vec2 home = f.centre(l->smallParts[2]);
  f.harness().touchBegin(0, home);
  EXPECT_EQ(l->selectedPiece, 3);
  EXPECT_FLOAT_EQ(l->smallParts[2]->scaleX(), 2 * l->screenScaleX);
  EXPECT_FLOAT_EQ(l->smallParts[2]->scaleY(), 2 * l->screenScaleY);
  // Picking up changes only the scale; the piece jumps to the finger with the first move.
  EXPECT_EQ(l->smallParts[2]->position(), f.trayHome(3));  // grows in its slot

  const Vec2 somewhere{300, 560};
  f.harness().touchMove(0, somewhere);
  EXPECT_EQ(l->smallParts[2]->position(), somewhere);
  EXPECT_EQ(l->dragDot->position(), somewhere);
  EXPECT_EQ(l->smallParts[2]->localZOrder(), 65);
  EXPECT_NE(l->children().back().get(), l->smallParts[2]);  // the controls stay above
  // Children with equal z-order draw in list order, so the last one on layer 65 is the topmost
  // there. The big parts share that layer, which is why the z-order alone would not prove that the
  // held piece is above them.
  auto lastOf65 = std::find_if(l->children().rbegin(), l->children().rend(),
                               [](const auto& c) { return c->localZOrder() == 65; });
  EXPECT_EQ(lastOf65->get(), l->smallParts[2]);

  // Emptying the log here leaves only what the release itself writes.
  f.harness().clearLog();
  f.harness().touchEnd(0, somewhere);
  EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{endLine(somewhere)});
  expectInTray(f, 3);
  EXPECT_EQ(l->selectedPiece, 0);
}

TEST(DraggingTest, PickUpAndReleaseWithoutMovingReturnsToTheSameSlot) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  const Vec2 at = f.centre(l->smallParts[6]);
  f.harness().touchBegin(0, at);
  EXPECT_FLOAT_EQ(l->smallParts[6]->scaleX(), 2 * l->screenScaleX);
  f.harness().touchEnd(0, at);
  expectInTray(f, 7);
  // The move raises a piece, not the touch, so without a move it is still on layer 60.
  EXPECT_EQ(l->smallParts[6]->localZOrder(), 60);
}

TEST(DraggingTest, LowestNumberedPieceUnderTheFingerWinsWhateverIsOnTop) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  // Lay piece 9 over piece 2 and draw it on top.
  l->smallParts[8]->setPosition(l->smallParts[1]->position());
  // Both sprites now cover the same spot with piece 9 drawn above, yet the touch must select 2:
  // the search goes by number and ignores the drawing order.
  l->reorderChild(l->smallParts[8], 65);
  f.harness().touchBegin(0, f.centre(l->smallParts[1]));
  EXPECT_EQ(l->selectedPiece, 2);
  EXPECT_FLOAT_EQ(l->smallParts[8]->scaleX(), l->screenScaleX);
}

TEST(DraggingTest, TouchOnNothingIsClaimedAndChangesNothing) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  const std::size_t mark = f.harness().audioCalls().size();
  f.harness().clearLog();
  f.harness().drag({{300, 300}, {320, 350}, {350, 400}});
  // The scene follows the finger to its last point and logs the release although no piece is
  // selected, which shows that it took the whole gesture.
  EXPECT_EQ(l->touchPoint, (Vec2{350, 400}));
  EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{endLine({350, 400})});
  EXPECT_TRUE(f.audioSince(mark).empty());
  for (int k = 1; k <= 9; ++k) expectInTray(f, k);
}

TEST(DraggingTest, PlacedPieceStaysWhileTheFingerGoesOnAndCannotBeTakenAgain) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  f.harness().touchBegin(0, f.centre(l->smallParts[3]));
  // The move alone places the piece; the finger is still down when the next line checks it.
  f.harness().touchMove(0, f.boardPoint(4));
  expectPlaced(f, 4);
  f.harness().touchMove(0, {500, 700});
  f.harness().clearLog();
  f.harness().touchEnd(0, {500, 700});
  expectPlaced(f, 4);
  EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{endLine({500, 700})});

  const std::size_t mark = f.harness().audioCalls().size();
  // The hidden small sprite still lies under this tap, so a hit test that ignored placement would
  // select piece 4 again and play the tap sound.
  f.harness().tap(f.boardPoint(4));
  EXPECT_EQ(l->selectedPiece, 0);
  EXPECT_TRUE(f.audioSince(mark).empty());
  expectPlaced(f, 4);
}

// One selection for all fingers: a second finger takes over, the first piece is left big.
TEST(DraggingTest, SecondFingerTakesOverTheSelection) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  f.harness().touchBegin(1, f.centre(l->smallParts[0]));
  f.harness().touchMove(1, {450, 500});
  f.harness().touchBegin(2, f.centre(l->smallParts[1]));
  EXPECT_EQ(l->selectedPiece, 2);
  f.harness().touchMove(1, {550, 300});  // the first finger now carries piece 2
  EXPECT_EQ(l->smallParts[1]->position(), (Vec2{550, 300}));
  EXPECT_EQ(l->smallParts[0]->position(), (Vec2{450, 500}));
  // Any finger's release ends the shared selection: piece 2 goes home from (550, 300), although
  // finger 2 never moved it and finger 1 is still down.
  f.harness().touchEnd(2, {100, 100});
  expectInTray(f, 2);
  // Nothing is selected any more, so this release leaves piece 1 where it was dropped out of the
  // selection, still at double size.
  f.harness().touchEnd(1, {550, 300});
  EXPECT_EQ(l->smallParts[0]->position(), (Vec2{450, 500}));
  EXPECT_FLOAT_EQ(l->smallParts[0]->scaleX(), 2 * l->screenScaleX);

  // Taken up again later, it returns to its slot at normal size.
  f.harness().touchBegin(3, {450, 500});
  // The hit test uses the sprite's present position, so piece 1 is found at (450, 500) and not at
  // its slot.
  EXPECT_EQ(l->selectedPiece, 1);
  f.harness().touchEnd(3, {450, 500});
  expectInTray(f, 1);
}

TEST(DraggingTest, CancelledTouchOnlyLogsAndLeavesThePieceHeld) {
  PlayFixture f;
  f.fixTray(15);
  LevelScene1* l = f.startLevel(1);
  f.harness().touchBegin(0, f.centre(l->smallParts[4]));
  f.harness().touchMove(0, {250, 650});
  const Vec2 before = l->touchPoint;
  f.harness().clearLog();
  f.harness().touchCancel(0, {600, 300});
  EXPECT_EQ(f.harness().logLines(), std::vector<std::string>{"touch cancelled"});
  EXPECT_EQ(l->selectedPiece, 5);
  // A cancel does not record its own point, so (600, 300) must not show up here.
  EXPECT_EQ(l->touchPoint, before);
  EXPECT_EQ(l->smallParts[4]->position(), (Vec2{250, 650}));
  EXPECT_FLOAT_EQ(l->smallParts[4]->scaleX(), 2 * l->screenScaleX);

  // The next touch that moves carries it on and may place it.
  f.harness().touchBegin(1, {500, 650});
  // Piece 5 is still selected from before the cancel, so it follows this finger although the new
  // touch began away from it.
  f.harness().touchMove(1, f.boardPoint(5));
  expectPlaced(f, 5);
}

TEST(DraggingTest, SoundOffPlacesSilently) {
  PlayFixture f;
  // Set after the fixture is built, because its constructor puts MUSIC back to 1.
  MUSIC = 0;
  LevelScene1* l = f.startLevel(1);
  const std::size_t mark = f.harness().audioCalls().size();
  f.solvePiece(8);
  expectPlaced(f, 8);
  EXPECT_TRUE(f.audioSince(mark).empty());
  EXPECT_EQ(l->selectedPiece, 0);
}

}  // namespace
