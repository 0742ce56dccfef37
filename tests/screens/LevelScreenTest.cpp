// The level-selection screen: its layout, turning pages with Next and Prev, starting a level
// from a thumbnail, and the ways back to the title.
#include <ostream>
#include <string>

#include "PlayDriver.h"
#include "ScreenFixture.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"

namespace screens_test {
namespace {

// The page slots in design points, and where a page waits when it is not shown.
constexpr tk::Vec2 kSlots[6] = {{216, 770}, {550, 770}, {216, 446},
                                {550, 446}, {216, 125}, {550, 125}};

// Gives a thumbnail's design point from its slot, 0 to 5, and its page's letter. L mirrors x
// across the left edge, so 216 becomes -216 and 550 becomes -550. R puts both columns at x = 1500,
// well beyond the 768-point width. The height never changes, and any other letter means the grid.
tk::Vec2 designPlace(int slot, char where) {
  switch (where) {
    case 'L':
      return {-kSlots[slot].x, kSlots[slot].y};
    case 'R':
      return {1500, kSlots[slot].y};
    default:
      return kSlots[slot];
  }
}

// Drives the level-selection screen the way a player reaches it, through the title. open() must
// come first in each case: it launches the game, stores the visible size that the placement check
// needs, and empties the audio and log records so that later counts start from zero.
class LevelScreenTest : public ScreenTest {
 protected:
  // Launches on `frame` and taps Play; returns once the level-selection screen runs.
  LevelScreen* open(tk::Size frame = kPhone) {
    start(frame);
    // A failed ASSERT inside start() leaves only start() itself. Without this check the code would
    // go on to use a title screen that may not exist.
    if (HasFatalFailure()) return nullptr;
    h().tap(centreOf(running<HelloWorld>()->playButton));
    wait(0.6f);
    LevelScreen* screen = running<LevelScreen>();
    EXPECT_NE(screen, nullptr);
    EXPECT_FALSE(h().director().isInTransition());
    // Has to be read before clearLog() below, because the requests are counted from log lines.
    EXPECT_EQ(hostRequests("showInterstitial"), 1) << "each build asks the host for an advert";
    h().clearAudio();
    h().clearLog();
    visible_ = h().director().visibleSize();
    // Hit tests mean nothing on empty sprites: the art must be there.
    if (screen != nullptr) {
      for (const tk::Sprite* sprite : {screen->homeButton, screen->nextButton, screen->prevButton,
                                       screen->levelThumbnails[0]}) {
        EXPECT_GT(sprite->contentSize().width, 0) << sprite->fileName();
      }
    }
    // May be null after a failed check, so callers assert on it before use.
    return screen;
  }

  // Taps a button and lets its wobble or press finish.
  void press(const tk::Sprite* button) {
    h().tap(centreOf(button));
    // The wobble takes 0.6 s, so the next tap finds the button at rest.
    wait(0.7f);
  }

  // `pages` holds one letter per page: G on the grid, L left parking, R right parking.
  void expectPlacement(const LevelScreen* screen, const std::string& pages) {
    // Levels fill the pages six at a time. Level 14 has page index 2 and slot 1, so with "LLGL" it
    // is expected on the grid at (550, 770), which is (412.5, 770) on the phone.
    for (int level = 1; level <= 24; ++level) {
      const int page = (level - 1) / 6, slot = (level - 1) % 6;
      const tk::Vec2 want = onDevice(designPlace(slot, pages[page]), visible_);
      const tk::Vec2 got = screen->levelThumbnails[level - 1]->position();
      EXPECT_NEAR(got.x, want.x, 1e-3) << "level " << level << ", pages " << pages;
      EXPECT_NEAR(got.y, want.y, 1e-3) << "level " << level << ", pages " << pages;
    }
  }

  // Prev is dimmed on the first page and Next on the last; in between both are fully opaque. The
  // dimming is for the eye only, as a dimmed button still reacts to taps.
  void expectPageButtons(const LevelScreen* screen, int page) {
    EXPECT_EQ(screen->prevButton->opacity(), page == 1 ? 100 : 255) << "page " << page;
    EXPECT_EQ(screen->nextButton->opacity(), page == 4 ? 100 : 255) << "page " << page;
  }

  // Set by open() and used to turn design points into device points.
  tk::Size visible_;
};

class LevelLayoutTest : public LevelScreenTest, public ::testing::WithParamInterface<tk::Size> {};

TEST_P(LevelLayoutTest, BuildLaysOutPageOneWithScaledPositions) {
  LevelScreen* screen = open(GetParam());
  ASSERT_NE(screen, nullptr);
  const float sx = visible_.width / 768, sy = visible_.height / 1024;
  EXPECT_EQ(screen->pageNumber, 1);

  // The file name is a std::string and not a char pointer because the thumbnail names are put
  // together at run time and the row has to own them.
  struct Expected {
    const tk::Sprite* sprite;
    std::string file;
    tk::Vec2 position;
    int z;
  };
  std::vector<Expected> table = {
      {screen->levelBackground, "levelscreen_bg.png", {visible_.width / 2, visible_.height / 2}, 0},
      {screen->nextButton, "nextBtn.png", onDevice({699, 900}, visible_), 2},
      {screen->prevButton, "prevBtn.png", onDevice({68, 900}, visible_), 2},
      {screen->homeButton, "home.png", onDevice({383, 903}, visible_), 3},
  };
  // The thumbnails join the table for their file, parent, z-order and scale. Their own position is
  // filled in as the expected one, so that row check is neutral here; expectPlacement() below
  // compares them with the slots.
  for (int level = 1; level <= 24; ++level) {
    const tk::Sprite* thumb = screen->levelThumbnails[level - 1];
    table.push_back(
        {thumb, "levelscreen_L" + std::to_string(level) + ".png", thumb->position(), 5});
  }
  for (const Expected& e : table) {
    SCOPED_TRACE(e.file);
    ASSERT_NE(e.sprite, nullptr);
    EXPECT_EQ(e.sprite->parent(), screen);
    EXPECT_EQ(e.sprite->fileName(), e.file);
    EXPECT_NEAR(e.sprite->position().x, e.position.x, 1e-3);
    EXPECT_NEAR(e.sprite->position().y, e.position.y, 1e-3);
    EXPECT_EQ(e.sprite->localZOrder(), e.z);
    EXPECT_FLOAT_EQ(e.sprite->scaleX(), sx);
    EXPECT_FLOAT_EQ(e.sprite->scaleY(), sy);
  }
  // Pages 2 to 4 begin parked on the left, although they follow page 1. A page gets to the right
  // parking only when Prev leaves it.
  expectPlacement(screen, "GLLL");
  expectPageButtons(screen, 1);
  // Parked thumbnails lie wholly outside the visible area; shown ones wholly inside.
  for (int i = 0; i < 24; ++i) {
    // The box takes in the sprite's size, which a centre position alone would not show. On the
    // phone the nearest parked column is centred at -216 * 0.75 = -162, so a thumbnail must be
    // less than 324 points wide to stay hidden.
    const tk::Rect box = screen->levelThumbnails[i]->boundingBox();
    if (i < 6) {
      EXPECT_GE(box.minX(), 0) << "level " << i + 1;
      EXPECT_LE(box.maxX(), visible_.width) << "level " << i + 1;
    } else {
      EXPECT_LT(box.maxX(), 0) << "level " << i + 1;
    }
  }
  EXPECT_TRUE(h().audioCalls().empty()) << "the screen makes no audio call of its own";
}

INSTANTIATE_TEST_SUITE_P(Devices, LevelLayoutTest, ::testing::Values(kPhone, kTablet), deviceName);

// A run of button presses from page 1 and the state it must end in.
struct PageCase {
  const char* presses;  // N = Next, P = Prev
  int page;
  const char* placement;  // per page: G grid, L left parking, R right parking
  // The logged number is the page asked for, before the limits apply: a fourth Next logs 5 while
  // the page stays 4, and Prev on page 1 logs 0. Prev uses the same "Next : " prefix.
  std::vector<std::string> logs;
  // Only presses that turn a page make a sound, so "NNNN" gives 3 and "P" gives 0.
  int sounds;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.presses; }

class PageTurnTest : public LevelScreenTest, public ::testing::WithParamInterface<PageCase> {};

// A page that is left by Next goes to the left parking, and one left by Prev goes to the right.
// For "NP", Next turns GLLL into LGLL, then Prev sends page 2 right and brings page 1 back, which
// gives GRLL.
TEST_P(PageTurnTest, ButtonsMoveWholePagesInstantly) {
  const PageCase& c = GetParam();
  LevelScreen* screen = open(kPhone);
  ASSERT_NE(screen, nullptr);
  for (const char* p = c.presses; *p; ++p)
    press(*p == 'N' ? screen->nextButton : screen->prevButton);

  EXPECT_EQ(screen->pageNumber, c.page);
  expectPlacement(screen, c.placement);
  expectPageButtons(screen, c.page);
  // Compares every line in order, including those of presses that were refused at either end.
  EXPECT_EQ(logLinesStarting("Next : "), c.logs);
  EXPECT_EQ(tapSounds(), c.sounds);
  EXPECT_EQ(running<LevelScreen>(), screen);
  EXPECT_EQ(h().director().nextScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PageTurnTest,
    ::testing::Values(
        PageCase{"N", 2, "LGLL", {"Next : 2"}, 1},
        PageCase{"NN", 3, "LLGL", {"Next : 2", "Next : 3"}, 2},
        PageCase{"NNN", 4, "LLLG", {"Next : 2", "Next : 3", "Next : 4"}, 3},
        PageCase{"NNNN", 4, "LLLG", {"Next : 2", "Next : 3", "Next : 4", "Next : 5"}, 3},
        PageCase{"P", 1, "GLLL", {"Next : 0"}, 0},
        PageCase{"NP", 1, "GRLL", {"Next : 2", "Next : 1"}, 2},
        PageCase{"NNP", 2, "LGRL", {"Next : 2", "Next : 3", "Next : 2"}, 3},
        PageCase{"NNNP", 3, "LLGR", {"Next : 2", "Next : 3", "Next : 4", "Next : 3"}, 4},
        PageCase{"NNNPPP",
                 1,
                 "GRRR",
                 {"Next : 2", "Next : 3", "Next : 4", "Next : 3", "Next : 2", "Next : 1"},
                 6}),
    [](const ::testing::TestParamInfo<PageCase>& info) {
      // The press strings contain only letters and differ from one another, as gtest requires of
      // test names.
      return std::string("Presses") + info.param.presses;
    });

TEST_F(LevelScreenTest, PageButtonsWobbleEvenWhenDimmed) {
  LevelScreen* screen = open(kPhone);
  ASSERT_NE(screen, nullptr);
  const float sx = 0.75f, sy = 1.0f;
  // The order matters: Prev is dimmed on page 1, where the screen opens, so it is tried before the
  // three presses that take Next to page 4.
  for (tk::Sprite* button : {screen->prevButton, screen->nextButton}) {
    if (button == screen->nextButton) {
      for (int i = 0; i < 3; ++i) press(screen->nextButton);  // to page 4: Next is dimmed
    }
    ASSERT_EQ(button->opacity(), 100);
    h().tap(centreOf(button));  // the wobble's first frame is the tap's first frame
    // The tap has already used up one frame of the wobble, so one frame less reaches the 0.1 s
    // mark. There the width is squeezed to 0.7 * 0.75 = 0.525; 0.1 s later the width is back and
    // the height is at 0.7.
    h().advance(0.1f - kFrame);
    EXPECT_NEAR(button->scaleX(), 0.7f * sx, 1e-3);
    EXPECT_NEAR(button->scaleY(), sy, 1e-3);
    h().advance(0.1f);
    EXPECT_NEAR(button->scaleX(), sx, 1e-3);
    EXPECT_NEAR(button->scaleY(), 0.7f * sy, 1e-3);
    h().advance(0.4f);
    EXPECT_FLOAT_EQ(button->scaleX(), sx);
    EXPECT_FLOAT_EQ(button->scaleY(), sy);
  }
}

// The slot counts from 1 here, while kSlots and designPlace() count from 0.
struct ThumbnailCase {
  int page;
  int slot;  // 1..6
};

void PrintTo(const ThumbnailCase& c, std::ostream* os) {
  *os << "page " << c.page << " slot " << c.slot;
}

class ThumbnailTest : public LevelScreenTest,
                      public ::testing::WithParamInterface<ThumbnailCase> {};

TEST_P(ThumbnailTest, StoresTheLevelThenFadesToItsPlayScene) {
  const ThumbnailCase& c = GetParam();
  // Page 3, slot 4 is level 2 * 6 + 4 = 16.
  const int level = (c.page - 1) * 6 + c.slot;
  // Differs from each level in the table (1, 12, 16 and 20), so a tap that failed to store its
  // choice would be noticed.
  IMG_CHANGE = 7;  // a level played earlier
  LevelScreen* screen = open(kPhone);
  ASSERT_NE(screen, nullptr);
  for (int p = 1; p < c.page; ++p) press(screen->nextButton);
  // Drops the sounds of the page turns; the count below is for the thumbnail alone.
  h().clearAudio();

  // Touches the slot's place on the screen and not the sprite's own centre, so the right thumbnail
  // has to be lying there after the page turns.
  const tk::Vec2 at = onDevice(kSlots[c.slot - 1], visible_);
  h().touchBegin(0, at);
  // The level must be stored by the time the play scene is created, as that scene picks its
  // picture while it is being built.
  EXPECT_EQ(IMG_CHANGE, level);
  EXPECT_EQ(tapSounds(), 1);
  ASSERT_NE(incoming<LevelScene1>(), nullptr);
  tk::Sprite* thumb = screen->levelThumbnails[level - 1];
  h().advance(0.2f);
  EXPECT_NEAR(thumb->scaleX(), 1.1f * 0.75f, 1e-3) << "the press animation plays during the fade";
  h().touchEnd(0, at);
  wait(0.5f);
  EXPECT_FALSE(h().director().isInTransition());
  ASSERT_NE(running<LevelScene1>(), nullptr);
  EXPECT_EQ(IMG_CHANGE, level);
  // The play scene read the new choice while it was built.
  const tk::Sprite* guide = PlayDriver(h(), {}).guide();
  ASSERT_NE(guide, nullptr);
  // The guide's file name carries the level number, which shows that the new scene used this
  // choice and not the earlier 7.
  EXPECT_EQ(guide->fileName(), "L" + std::to_string(level) + "_bg.png");
}

INSTANTIATE_TEST_SUITE_P(EveryPage, ThumbnailTest,
                         ::testing::Values(ThumbnailCase{1, 1}, ThumbnailCase{2, 6},
                                           ThumbnailCase{3, 4}, ThumbnailCase{4, 2}),
                         [](const ::testing::TestParamInfo<ThumbnailCase>& info) {
                           return "Page" + std::to_string(info.param.page) + "Slot" +
                                  std::to_string(info.param.slot);
                         });

TEST_F(LevelScreenTest, SoundOffSilencesEveryTap) {
  // Set before open(), so the title screen too is built and tapped with the sound off.
  MUSIC = 0;
  LevelScreen* screen = open(kTablet);
  ASSERT_NE(screen, nullptr);
  press(screen->nextButton);
  press(screen->prevButton);
  EXPECT_EQ(screen->pageNumber, 1);
  // Next and Prev have brought page 1 back to the grid, so index 2, which is level 3, can be
  // tapped.
  h().tap(centreOf(screen->levelThumbnails[2]));
  EXPECT_EQ(IMG_CHANGE, 3);
  EXPECT_NE(incoming<LevelScene1>(), nullptr);
  EXPECT_EQ(tapSounds(), 0);
}

TEST_F(LevelScreenTest, TouchOutsideEverythingIsClaimedAndLogged) {
  LevelScreen* screen = open(kPhone);
  ASSERT_NE(screen, nullptr);
  // Above the row of buttons, whose centres lie at about y = 900, and still within the 1024-point
  // height.
  h().touchBegin(1, {288, 1010});
  h().touchMove(1, {290, 1012});
  h().touchEnd(1, {291.5f, 1013});
  EXPECT_EQ(logLinesStarting("x==>"), (std::vector<std::string>{"x==>291.500000,y==>1013.000000"}));
  EXPECT_FLOAT_EQ(screen->touchPoint.x, 291.5f);
  EXPECT_EQ(screen->pageNumber, 1);
  // Neither a page turn nor a level start may come from a touch that meets no button.
  expectPlacement(screen, "GLLL");
  EXPECT_TRUE(h().audioCalls().empty());
  EXPECT_EQ(h().director().nextScene(), nullptr);
  h().touchBegin(2, {288, 1010});
  // A cancelled touch writes its own log line, so it is tried with a second touch after the normal
  // end was checked.
  h().touchCancel(2, {288, 1010});
  EXPECT_EQ(logLinesStarting("touch cancelled").size(), 1u);
}

TEST_F(LevelScreenTest, HomeButtonTapsAndFadesToTheTitle) {
  LevelScreen* screen = open(kPhone);
  ASSERT_NE(screen, nullptr);
  h().tap(centreOf(screen->homeButton));
  EXPECT_EQ(tapSounds(), 1);
  EXPECT_NE(incoming<HelloWorld>(), nullptr);
  // Half a second is enough for the fade back to finish.
  wait(0.5f);
  EXPECT_NE(running<HelloWorld>(), nullptr);
}

TEST_F(LevelScreenTest, BackKeyFadesToTheTitleWithoutSound) {
  LevelScreen* screen = open(kPhone);
  ASSERT_NE(screen, nullptr);
  // Leaves page 1 first, so that Back is seen to go to the title from a later page and not to turn
  // back one page. The sound of this press is then cleared.
  press(screen->nextButton);
  h().clearAudio();
  h().keyPress(tk::KEY_BACK);
  h().keyRelease(tk::KEY_BACK);
  EXPECT_NE(incoming<HelloWorld>(), nullptr);
  // The old screen stays the running one for the whole fade: it is still there after 0.25 s and
  // has been replaced by 0.55 s.
  wait(0.25f);
  EXPECT_TRUE(h().director().isInTransition());
  EXPECT_EQ(running<LevelScreen>(), screen);
  wait(0.3f);
  EXPECT_FALSE(h().director().isInTransition());
  EXPECT_NE(running<HelloWorld>(), nullptr);
  EXPECT_EQ(tapSounds(), 0);
  // Leaving asks for no advert. open() cleared the log, so the request from its own arrival is not
  // counted.
  EXPECT_EQ(hostRequests("showInterstitial"), 0);
}

TEST_F(LevelScreenTest, EveryArrivalShowsPageOne) {
  LevelScreen* screen = open(kPhone);
  ASSERT_NE(screen, nullptr);
  press(screen->nextButton);
  press(screen->nextButton);
  // The release alone is sent here and is enough to leave the screen.
  h().keyRelease(tk::KEY_BACK);
  wait(0.6f);
  h().tap(centreOf(running<HelloWorld>()->playButton));
  wait(0.6f);
  // Looked up again because the second visit builds a new screen; the first pointer must not be
  // used after the fade.
  LevelScreen* again = running<LevelScreen>();
  ASSERT_NE(again, nullptr);
  // Only the second arrival is counted, since open() cleared the log after the first.
  EXPECT_EQ(hostRequests("showInterstitial"), 1) << "one advertisement request per arrival";
  EXPECT_EQ(again->pageNumber, 1);
  expectPlacement(again, "GLLL");
  expectPageButtons(again, 1);
}

}  // namespace
}  // namespace screens_test
