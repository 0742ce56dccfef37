// The harness itself: virtual time, input injected in world points, background periods,
// the recorded log, and screenshots.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "fixtures.h"
#include "toolkit/core/director.h"
#include "toolkit/core/log.h"
#include "toolkit/core/scene.h"
#include "toolkit/testing/harness.h"

using tk::testing::Harness;

namespace {

// Launches a probe application under the harness's virtual clock and checks what it and its scene
// see. The fixture launches first and then hooks the running scene's update, so frames gathers one
// delta for each frame run afterwards. Tests move time with step and advance or by injecting
// input, then compare frames, app->calls, the clock and the log. The last two tests build their
// own harness, since they need a launch without a view or without an application.
class HarnessTest : public ::testing::Test {
 protected:
  HarnessTest() : harness(Harness::Options{.mixer = false}) {
    // Has to come before launch, which fails when no application is registered.
    app = sdltest::registerProbeApp();
    harness.launch();
    scene()->scheduleUpdate([this](float dt) { frames.push_back(dt); });
  }
  tk::Scene* scene() { return harness.runningScene(); }

  Harness harness;
  sdltest::ProbeApp* app = nullptr;
  // Its size also serves as the frame number in the input test.
  std::vector<float> frames;
};

TEST_F(HarnessTest, LaunchInstallsTheViewFirst) {
  EXPECT_EQ(app->calls,
            (std::vector<std::string>{"initSurfaceAttributes", "applicationDidFinishLaunching"}));
  EXPECT_EQ(app->frameAtLaunch, (tk::Size{1080, 1920}));
  // The frame's 1920 pixels of height become 1024 points, so the width is 1080 * 1024 / 1920 =
  // 576.
  EXPECT_EQ(harness.director().visibleSize(), (tk::Size{576, 1024}));
  EXPECT_TRUE(frames.empty()) << "launch runs no frame";
}

TEST_F(HarnessTest, AdvanceRunsFramesOfThePatternToTheExactTotal) {
  harness.advance(0.5f);
  // Half a second in 30 frames: the default frame is 1/60 s.
  EXPECT_EQ(frames.size(), 30u);
  EXPECT_NEAR(harness.now(), 0.5, 1e-6);

  frames.clear();
  harness.setFramePattern({0.1f, 0.3f});
  harness.advance(1.0f);
  // 0.1 0.3 0.1 0.3 0.1, then 0.3 cut to the 0.1 that is left
  ASSERT_EQ(frames.size(), 6u);
  EXPECT_FLOAT_EQ(frames[0], 0.1f);
  EXPECT_FLOAT_EQ(frames[1], 0.3f);
  EXPECT_NEAR(frames[5], 0.1f, 1e-6) << "the last frame lands on the total";
  EXPECT_NEAR(harness.now(), 1.5, 1e-6);
}

TEST_F(HarnessTest, BackgroundTimeNeverReachesTheGame) {
  int ticks = 0;
  scene()->schedule(
      "tick", [&](float) { ++ticks; }, 1.0f);
  harness.step();  // a timer counts from the frame after it was scheduled
  harness.advance(2.0f);
  EXPECT_EQ(ticks, 2);
  harness.enterBackground();
  // The harness's clock still moves here while the scene's timers stand still, so the count stays
  // at 2.
  harness.advance(10.0f);
  EXPECT_EQ(ticks, 2);
  harness.enterForeground();
  harness.advance(1.0f);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(app->calls.back(), "foreground");
}

TEST_F(HarnessTest, BackgroundPeriodIsLeftOutExactly) {
  std::vector<double> tickTimes;
  scene()->schedule(
      "tick", [&](float) { tickTimes.push_back(harness.now()); }, 1.0f);
  harness.step();
  const double start = harness.now();
  // Ticks fall at 1 s and 2 s, and the background begins half a second before the third. That one
  // then comes at start + 2.5 + 10 + 0.5, and taking off the 10 s away leaves 3.0.
  harness.advance(2.5f);
  const double away = harness.now();
  harness.enterBackground();
  harness.advance(10.0f);
  const double back = harness.now();
  harness.enterForeground();
  harness.advance(1.0f);
  ASSERT_EQ(tickTimes.size(), 3u);
  // The third tick is due 3 s of game time after the start; the harness's clock reads when
  // the frame that ran it has ended.
  EXPECT_NEAR(tickTimes[2] - start - (back - away), 3.0, 1.0 / 60 + 1e-4);
}

TEST_F(HarnessTest, InjectedInputArrivesInWorldPointsOneFrameEach) {
  std::vector<std::string> seen;
  auto listener = tk::TouchListener::create();
  // frames.size() is the number of frames finished so far, so each entry shows how many frames lie
  // between two events.
  auto note = [&](const char* what, tk::Touch* t) {
    seen.push_back(tk::format("%s %d %.0f,%.0f frame %zu", what, t->id(), t->location().x,
                              t->location().y, frames.size()));
  };
  listener->onTouchBegan = [&](tk::Touch* t, tk::Event*) { return note("began", t), true; };
  listener->onTouchMoved = [&](tk::Touch* t, tk::Event*) { note("moved", t); };
  listener->onTouchEnded = [&](tk::Touch* t, tk::Event*) { note("ended", t); };
  listener->onTouchCancelled = [&](tk::Touch* t, tk::Event*) { note("cancelled", t); };
  auto keys = tk::KeyboardListener::create();
  keys->onKeyPressed = [&](tk::KeyCode c, tk::Event*) { seen.push_back(tk::format("down %d", c)); };
  keys->onKeyReleased = [&](tk::KeyCode c, tk::Event*) { seen.push_back(tk::format("up %d", c)); };
  auto& events = harness.director().eventDispatcher();
  events.addEventListenerWithSceneGraphPriority(std::move(listener), scene());
  events.addEventListenerWithSceneGraphPriority(std::move(keys), scene());

  harness.tap({100, 200});
  // Two steps split the path evenly: (20,30) halfway, then (30,50). The press and the release take
  // a frame each too, which gives frames 2 to 5.
  harness.drag({{10, 10}, {30, 50}}, 2, 1);
  // Queueing runs no frame, so both touches show frame 6. The id 4 given here comes out as 1,
  // because the earlier fingers are up again.
  harness.queueTouch(tk::TouchPhase::Began, 4, {1, 2});
  harness.queueTouch(tk::TouchPhase::Cancelled, 4, {1, 2});
  harness.keyPress(6);
  harness.keyRelease(6);
  // Fingers go through the desktop's translator, which numbers them as it numbers a
  // player's: the lowest number no finger holds, from 1.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "began 1 100,200 frame 0", "ended 1 100,200 frame 1", "began 1 10,10 frame 2",
                      "moved 1 20,30 frame 3", "moved 1 30,50 frame 4", "ended 1 30,50 frame 5",
                      "began 1 1,2 frame 6", "cancelled 1 1,2 frame 6", "down 6", "up 6"}));
  // View points count y down from the top: 1024 - 200 = 824.
  EXPECT_EQ(harness.toView({100, 200}), (tk::Vec2{100, 824}));
}

TEST_F(HarnessTest, RecordsLogLinesWithoutEcho) {
  tk::log("x==>%f,y==>%f", 1.0, 2.0);
  tk::log("touch cancelled");
  EXPECT_EQ(harness.logLines(),
            (std::vector<std::string>{"x==>1.000000,y==>2.000000", "touch cancelled"}));
  EXPECT_EQ(harness.logCount("touch"), 1u);
  harness.clearLog();
  EXPECT_TRUE(harness.logLines().empty());
}

TEST_F(HarnessTest, ScreenshotIsAPngOfTheFrame) {
  sdltest::TempDir dir;
  const std::string path = dir.file("shot.png");
  ASSERT_TRUE(harness.screenshot(path));
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_TRUE(shot);
  // The picture has the frame's size in pixels, not the 576x1024 points of the design.
  EXPECT_EQ(shot->w, 1080);
  EXPECT_EQ(shot->h, 1920);
  SDL_FreeSurface(shot);
  EXPECT_EQ(harness.pixel(0, 0), 0x000000ffu);
  // A place outside the frame reads as 0, which differs from the 0x000000ff of the corner pixel.
  EXPECT_EQ(harness.pixel(-1, 0), 0u);
  EXPECT_FALSE(harness.screenshot(dir.file("no/such/folder.png")));
}

// Without a view, start-up meets none: the application's own path.
TEST(HarnessWithoutView, LaunchFindsNoView) {
  Harness harness(Harness::Options{.createView = false, .mixer = false});
  sdltest::ProbeApp* app = sdltest::registerProbeApp();
  EXPECT_EQ(harness.director().view(), nullptr);
  ASSERT_TRUE(harness.launch());
  EXPECT_TRUE(app->viewNameAtLaunch.empty());
}

TEST(HarnessWithoutApp, LaunchFailsAndSaysWhy) {
  // Nothing is registered here, so the test also relies on no application being left over from an
  // earlier one.
  Harness harness(Harness::Options{.mixer = false});
  EXPECT_FALSE(harness.launch());
  EXPECT_EQ(harness.logCount("no application"), 1u);
}

}  // namespace
