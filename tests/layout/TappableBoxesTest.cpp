// The tappable boxes of every screen, measured from the rendered images: no two live controls of
// one screen overlap, every live control lies on screen, parked thumbnails lie wholly off it, and
// the drop targets of two pieces never share a finger position. Checked at 3:4 and at 9:16.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "assets/tool/layout.h"

namespace {

constexpr double kDesignWidth = 768;
constexpr double kDesignHeight = 1024;
constexpr int kMinTapSize = 80;      // design points, each way, for small fingers
constexpr double kTrayBottom = 720;  // design y where the tray begins

// Edges are inside: boxes that only touch overlap, as in the game's hit tests.
struct Box {
  double minX, minY, maxX, maxY;
  bool overlaps(const Box& o) const {
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
  bool within(double width, double height) const {
    return minX >= 0 && minY >= 0 && maxX <= width && maxY <= height;
  }
  bool whollyOutside(double width, double height) const {
    return maxX < 0 || minX > width || maxY < 0 || minY > height;
  }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.minX << ".." << b.maxX << " x " << b.minY << ".." << b.maxY << "]";
}

struct Size {
  int w = 0, h = 0;
};

// Decodes each asset once; a missing file fails the test that asked for it.
Size imageSize(const std::string& file) {
  static std::map<std::string, Size> cache;
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  const std::string path = std::string(NINEPIECE_ASSET_DIR) + "/" + file;
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (surface == nullptr) {
    ADD_FAILURE() << "cannot load " << path << ": " << IMG_GetError();
    return {};
  }
  const Size size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return cache[file] = size;
}

struct Device {
  const char* name;
  double visibleWidth;  // design points; the visible height is always 1024
  double sx() const { return visibleWidth / kDesignWidth; }
};

constexpr Device kDevices[] = {{"3x4", 768}, {"9x16", 576}};

// How an element is scaled: like the screen (sx, sy), not at all (popup buttons), or
// uniformly by the mean of sx and sy (the title Play button's pulse, at its largest).
enum class Scale { Screen, None, Pulse };

struct Element {
  std::string name;
  std::string file;
  double x, y;  // design point of the centre, placed at (x·sx, y·sy)
  Scale scale = Scale::Screen;
  bool tappable = true;  // false for a picture that only shares the row with controls
};

Box boxOf(const Element& e, const Device& d) {
  const Size size = imageSize(e.file);
  const double sx = d.sx(), sy = 1.0;
  double kx = sx, ky = sy;
  if (e.scale == Scale::None) kx = ky = 1.0;
  if (e.scale == Scale::Pulse) kx = ky = (sx + sy) / 2;
  const double cx = e.x * sx, cy = e.y * sy, hw = size.w * kx / 2, hh = size.h * ky / 2;
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

struct Screen {
  std::string name;
  std::vector<Element> live;    // what answers a tap, and what may not be covered by it
  std::vector<Element> parked;  // thumbnails waiting off screen, still hit-tested
};

std::string thumbnail(int level) { return "levelscreen_L" + std::to_string(level) + ".png"; }

constexpr double kSlots[6][2] = {{216, 770}, {550, 770}, {216, 446},
                                 {550, 446}, {216, 125}, {550, 125}};

// Page `page` on screen; every other page's thumbnails may sit in left or right parking,
// depending on how the player got here, so both places are checked.
Screen levelPage(int page) {
  Screen s{"level_page" + std::to_string(page),
           {{"prev", "prevBtn.png", 68, 900},
            {"home", "home.png", 383, 903},
            {"next", "nextBtn.png", 699, 900}},
           {}};
  for (int level = 1; level <= 24; ++level) {
    const int levelPage = (level - 1) / 6 + 1, slot = (level - 1) % 6;
    const double x = kSlots[slot][0], y = kSlots[slot][1];
    const std::string name = "L" + std::to_string(level);
    if (levelPage == page) {
      s.live.push_back({name, thumbnail(level), x, y});
    } else {
      s.parked.push_back({name + " left", thumbnail(level), -x, y});
      s.parked.push_back({name + " right", thumbnail(level), 1500, y});
    }
  }
  return s;
}

std::vector<Element> playControls(const char* soundImage) {
  return {{"restart", "RestartBtn.png", 80, 62},
          {"home", "home.png", 220, 62},
          {"clock frame", "time.png", 384, 62, Scale::Screen, false},
          {"pause", "pauseBtn.png", 549, 62},
          {"sound", soundImage, 686, 62}};
}

std::vector<Screen> allScreens() {
  std::vector<Screen> screens;
  screens.push_back({"title", {{"play", "Main_PLAY.png", 385, 385, Scale::Pulse}}, {}});
  for (int page = 1; page <= 4; ++page) screens.push_back(levelPage(page));
  screens.push_back({"play_sound_on", playControls("sound_on.png"), {}});
  screens.push_back({"play_sound_off", playControls("sound_off.png"), {}});
  screens.push_back({"pause_popup", {{"resume", "popup_pause.png", 384, 580, Scale::None}}, {}});
  screens.push_back({"time_up_popup", {{"replay", "Refresh.png", 384, 400, Scale::None}}, {}});
  // The bottom controls stay in sight beside the popup: no box of theirs may meet its buttons.
  Screen complete{"level_complete_popup",
                  {{"next", "next2_btn.png", 200, 400, Scale::None},
                   {"replay", "Refresh.png", 550, 400, Scale::None}},
                  {}};
  for (const Element& e : playControls("sound_on.png")) complete.live.push_back(e);
  screens.push_back(complete);
  return screens;
}

struct Case {
  Screen screen;
  Device device;
};

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const Device& d : kDevices)
    for (const Screen& s : allScreens()) cases.push_back({s, d});
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.screen.name << " at " << c.device.name; }

class TappableBoxes : public ::testing::TestWithParam<Case> {};

TEST_P(TappableBoxes, NoTwoLiveBoxesOverlap) {
  const auto& [screen, device] = GetParam();
  const auto& live = screen.live;
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      const Box a = boxOf(live[i], device), b = boxOf(live[j], device);
      EXPECT_FALSE(a.overlaps(b)) << live[i].name << " " << a << " overlaps " << live[j].name << " "
                                  << b;
    }
}

TEST_P(TappableBoxes, LiveBoxesLieOnScreen) {
  const auto& [screen, device] = GetParam();
  for (const Element& e : screen.live) {
    const Box b = boxOf(e, device);
    EXPECT_TRUE(b.within(device.visibleWidth, kDesignHeight))
        << e.name << " " << b << " leaves the visible area of width " << device.visibleWidth;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TappableBoxes, ::testing::ValuesIn(allCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.screen.name + "_" + info.param.device.name;
                         });

// Parked thumbnails keep their hit boxes, so they must lie wholly outside the visible area.
TEST(ParkedThumbnails, LieWhollyOffScreen) {
  for (const Device& d : kDevices)
    for (int page = 1; page <= 4; ++page)
      for (const Element& e : levelPage(page).parked) {
        const Box b = boxOf(e, d);
        EXPECT_TRUE(b.whollyOutside(d.visibleWidth, kDesignHeight))
            << e.name << " " << b << " on page " << page << " reaches into the visible area of "
            << d.name;
      }
}

TEST(TappableImages, AreAtLeastMinimumSizeEachWay) {
  for (const Screen& s : allScreens())
    for (const Element& e : s.live) {
      if (!e.tappable) continue;
      const Size size = imageSize(e.file);
      EXPECT_GE(size.w, kMinTapSize) << e.file << " on " << s.name;
      EXPECT_GE(size.h, kMinTapSize) << e.file << " on " << s.name;
    }
}

// The overlap rule itself, on both sides of an edge.
TEST(BoxOverlap, TouchingEdgesCountAsOverlapping) {
  const Box a{0, 0, 10, 10};
  struct {
    Box b;
    bool overlaps;
  } cases[] = {
      {{10, 0, 20, 10}, true},       // shares the right edge
      {{0, 10, 10, 20}, true},       // shares the top edge
      {{10, 10, 20, 20}, true},      // shares one corner
      {{10.01, 0, 20, 10}, false},   // just right of it
      {{0, -20, 10, -0.01}, false},  // just below it
      {{2, 2, 8, 8}, true},          // inside it
  };
  for (const auto& c : cases) {
    EXPECT_EQ(a.overlaps(c.b), c.overlaps) << c.b;
    EXPECT_EQ(c.b.overlaps(a), c.overlaps) << c.b;
  }
}

// A finger snaps piece n in while the probe's box (the dot at the finger) meets piece n's dot
// box, so piece n's snap window is its board point ± one dot each way. No finger position may
// lie in two windows, and no window may reach up into the tray.
TEST(DropTargets, SnapWindowsNeitherShareAFingerNorReachTheTray) {
  const Size dot = imageSize("dot.png");
  ASSERT_GT(dot.w, 0);
  for (const Device& d : kDevices) {
    const double sx = d.sx();
    std::vector<Box> windows;
    for (const assets::Point& p : assets::kBoardPositions)
      windows.push_back({(p.x - dot.w) * sx, p.y - dot.h, (p.x + dot.w) * sx, p.y + dot.h});
    for (size_t i = 0; i < windows.size(); ++i) {
      EXPECT_LT(windows[i].maxY, kTrayBottom) << "piece " << i + 1 << " on " << d.name;
      for (size_t j = i + 1; j < windows.size(); ++j)
        EXPECT_FALSE(windows[i].overlaps(windows[j]))
            << "pieces " << i + 1 << " and " << j + 1 << " on " << d.name << ": " << windows[i]
            << " / " << windows[j];
    }
  }
}

}  // namespace
