/*
 * Steps a director frame by frame and checks how it changes scenes under a fade, pauses or stops
 * its loop, reports idle frames and waiting time, and takes its visible size from a view. The
 * director tests queue work on the running scene, advance the loop by chosen time steps, then read
 * recorded draw calls, counters and scene deaths. The frame that first meets a fade or timer only
 * starts its clock, so many tests spend one frame before they measure. The view tests need no
 * frames, and the last test runs two directors side by side to show that neither touches the
 * other's timers or listeners.
 */
#include "toolkit/core/director.h"

#include <limits>
#include <string>
#include <vector>

#include "toolkit/core/actions.h"
#include "toolkit/core/sprite.h"
#include "toolkit_fixture.h"

namespace tk::test {
namespace {

// A scene that says when it dies.
class MarkedScene : public Scene {
 public:
  // Keeps a reference to the list, so a death is recorded in the test's own vector and can be read
  // once the scene is gone.
  MarkedScene(Director& director, std::vector<std::string>& deaths, std::string name)
      : Scene(director), deaths_(deaths), name_(std::move(name)) {}
  ~MarkedScene() override { deaths_.push_back(name_); }

 private:
  std::vector<std::string>& deaths_;
  std::string name_;
};

class DirectorTest : public ToolkitTest {
 protected:
  // Ownership goes to the caller and then to the director, so tests that must recognise the scene
  // later take a raw pointer before moving it.
  std::unique_ptr<Scene> marked(const std::string& name) {
    return std::make_unique<MarkedScene>(director(), deaths, name);
  }
  // The fade overlay's alpha in the last frame, or -1 when none was drawn.
  int overlayAlpha() const {
    // The first "fill" call wins, so a test that reads this must not draw a texture of that name
    // itself.
    for (const auto& c : renderer.calls)
      if (c.texture == "fill") return c.tint.a;
    return -1;
  }
  std::vector<std::string> deaths;
};

// The 0.1 s step only starts the 0.5 s fade and adds nothing to it. Each later step is a quarter
// of the fade: alpha rises to half of 255, rounded to 128, peaks at 255 after 0.25 s, falls back
// to 128 and is gone at 0.5 s.
TEST_F(DirectorTest, FadeDarkensToTheMidpointThenShowsTheNewScene) {
  renderer.images["old.png"] = {10, 10};
  renderer.images["new.png"] = {10, 10};
  scene->addChild(Sprite::create(director(), "old.png"));
  auto next = marked("next");
  Scene* nextRaw = next.get();
  next->addChild(Sprite::create(director(), "new.png"));
  director().replaceScene(std::move(next), 0.5f);
  // The request only queues the scene; the transition begins with the next frame.
  EXPECT_EQ(director().nextScene(), nextRaw);
  EXPECT_FALSE(director().isInTransition());

  struct Frame {
    float dt;
    int alpha;
    const char* shows;
  } expected[] = {
      {0.1f, 0, "old.png"},      // the fade starts and shows its first state
      {0.125f, 128, "old.png"},  // rising
      {0.125f, 255, "new.png"},  // the midpoint: black, then the new scene
      {0.125f, 128, "new.png"}, {0.125f, -1, "new.png"},  // ended
  };
  for (const auto& f : expected) {
    director().mainLoop(f.dt);
    // Alpha 0 means the overlay was drawn fully transparent, while -1 means it was not drawn, so
    // the first and last frames differ.
    EXPECT_EQ(overlayAlpha(), f.alpha) << "frame dt " << f.dt;
    // The overlay does not appear in this list, so one name is expected even in the middle of the
    // fade.
    EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{f.shows}));
  }
  EXPECT_EQ(director().runningScene(), nextRaw);
  EXPECT_EQ(director().nextScene(), nullptr);
}

// At 1/60 s a frame, the 0.2 s fade takes 12 frames after the one that starts it. The old texture
// has to stay cached while the outgoing scene can still be drawn, and goes only after that scene
// and its sprite are destroyed.
TEST_F(DirectorTest, OldSceneDiesWhenTheFadeEndsThenUnusedTexturesGo) {
  renderer.images["old.png"] = {10, 10};
  scene->addChild(Sprite::create(director(), "old.png"));
  auto first = marked("first");
  Scene* firstRaw = first.get();
  director().replaceScene(std::move(first), 0.2f);
  frames(1);
  EXPECT_EQ(director().runningScene(), scene) << "the outgoing scene runs until the fade ends";
  EXPECT_EQ(director().nextScene(), firstRaw);
  EXPECT_TRUE(director().textureCache().contains("old.png"));
  frames(12);
  EXPECT_EQ(director().runningScene(), firstRaw);
  EXPECT_FALSE(director().textureCache().contains("old.png"));
}

TEST_F(DirectorTest, LastRequestOfAFrameWinsAndTheOthersDieUnseen) {
  director().replaceScene(marked("a"), 0.5f);
  director().replaceScene(marked("b"), 0.5f);
  auto c = marked("c");
  Scene* cRaw = c.get();
  director().replaceScene(std::move(c), 0.5f);
  // A waiting scene dies as soon as a newer request replaces it, so both deaths are recorded
  // before any frame has run.
  EXPECT_EQ(deaths, (std::vector<std::string>{"a", "b"}));
  frames(40);
  EXPECT_EQ(director().runningScene(), cRaw);
}

TEST_F(DirectorTest, RequestDuringAFadeFollowsOnceItEnds) {
  director().replaceScene(marked("a"), 0.5f);
  frames(1);
  auto b = marked("b");
  Scene* bRaw = b.get();
  director().replaceScene(std::move(b), 0.5f);
  // Thirty frames finish the 0.5 s fade to a, and one more starts the fade to b, so the director
  // is in transition again.
  frames(31);
  EXPECT_TRUE(director().isInTransition());
  EXPECT_EQ(director().nextScene(), bRaw);
  frames(31);
  EXPECT_EQ(director().runningScene(), bRaw);
  // Here a did run; it died as the outgoing scene of the second fade, not as a discarded request.
  EXPECT_EQ(deaths, (std::vector<std::string>{"a"}));
}

TEST_F(DirectorTest, PauseStopsTimersAndActionsButNotDrawingOrTheFade) {
  renderer.images["dot.png"] = {4, 4};
  Sprite* dot = scene->addChild(Sprite::create(director(), "dot.png"));
  dot->runAction(MoveTo::create(1, {100, 0}));
  int ticks = 0;
  dot->schedule(
      "tick", [&](float) { ++ticks; }, 0.1f);
  director().pause();
  director().replaceScene(marked("next"), 0.2f);
  const int before = renderer.frames;
  // Thirty frames make 0.5 s, long enough for several 0.1 s ticks had the timer run, and for the
  // 0.2 s fade to finish.
  frames(30);
  EXPECT_EQ(renderer.frames, before + 30);
  EXPECT_EQ(ticks, 0);
  // The old scene holds the dot and the new one holds nothing, so an empty child list proves the
  // switch.
  EXPECT_EQ(director().runningScene()->children().size(), 0u) << "the fade ran to its end";
  EXPECT_TRUE(director().isPaused());
}

TEST_F(DirectorTest, StoppedAnimationMakesTheFrameDoNothing) {
  int ticks = 0;
  scene->schedule(
      "tick", [&](float) { ++ticks; }, 0.1f);
  // Starts the timer's clock before the stop, so that only the stop can hold the ticks back.
  frames(1);
  director().stopAnimation();
  const int drawn = renderer.frames;
  // A hundred seconds go by in stopped frames and none may reach the timer: after the restart, 0.1
  // s gives exactly one tick, not a backlog.
  frames(100, 1.0f);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(renderer.frames, drawn);
  director().startAnimation();
  frames(1, 0.1f);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(renderer.frames, drawn + 1);
}

// Each block causes one kind of change, expects a busy frame and, except for the last, waits for
// an idle one, so no block inherits work from the block before.
TEST_F(DirectorTest, IdleFramesAreThoseWhereNothingHappened) {
  frames(1);
  frames(1);
  EXPECT_TRUE(director().frameWasIdle());

  scene->runAction(MoveTo::create(0.1f, {5, 5}));
  frames(1);
  EXPECT_FALSE(director().frameWasIdle());
  // The 0.1 s move needs about six frames; ten outlast it, and the frame after them has nothing
  // left to do.
  frames(10);
  frames(1);
  EXPECT_TRUE(director().frameWasIdle());

  touch(TouchPhase::Began, {1, 1});
  frames(1);
  EXPECT_FALSE(director().frameWasIdle()) << "input may have changed the scene";
  frames(1);
  EXPECT_TRUE(director().frameWasIdle());

  scene->scheduleOnce(
      "once", [](float) {}, 0.05f);
  frames(1);  // the timer's clock starts
  EXPECT_TRUE(director().frameWasIdle()) << "a waiting timer changes nothing";
  frames(1, 0.05f);
  EXPECT_FALSE(director().frameWasIdle()) << "the frame in which a timer ran";
  frames(1);
  EXPECT_TRUE(director().frameWasIdle());

  scene->addChild(std::make_unique<Node>(director()))
      ->setOpacity(10);  // a change made between frames
  frames(1);
  EXPECT_FALSE(director().frameWasIdle());
  frames(1);
  EXPECT_TRUE(director().frameWasIdle());

  director().replaceScene(Scene::create(director()), 0.1f);
  frames(1);
  EXPECT_FALSE(director().frameWasIdle());
}

// The redraw is requested from inside the frame's own update, so that same frame must use up the
// request rather than pass it on to the next.
TEST_F(DirectorTest, AChangeMadeByATimerIsDrawnInItsOwnFrameOnly) {
  frames(2);
  scene->schedule(
      "tick", [this](float) { scene->director().setNeedsRedraw(); }, 0.5f);
  frames(1);  // the timer's clock starts
  frames(1, 0.5f);
  EXPECT_FALSE(director().frameWasIdle()) << "the tick's frame draws its change";
  frames(1);
  EXPECT_TRUE(director().frameWasIdle()) << "and the frame after it has nothing new";
}

// The answer is 0 when the next frame may already differ, infinity when waiting alone changes
// nothing, and otherwise the time left on the waiting timer.
TEST_F(DirectorTest, IdleFramesTellHowLongNothingWillChange) {
  constexpr double never = std::numeric_limits<double>::infinity();
  frames(2);
  EXPECT_EQ(director().secondsUntilChange(), never) << "no timers, nothing moving";
  scene->schedule(
      "tick", [](float) {}, 1.0f);
  EXPECT_EQ(director().secondsUntilChange(), 0) << "a timer scheduled since the last update";
  frames(1);
  EXPECT_NEAR(director().secondsUntilChange(), 1.0, 1e-6);
  frames(1, 0.25f);
  EXPECT_NEAR(director().secondsUntilChange(), 0.75, 1e-6);

  Node* moving = scene->addChild(std::make_unique<Node>(director()));
  moving->runAction(MoveTo::create(0.1f, {5, 5}));
  frames(1);
  EXPECT_EQ(director().secondsUntilChange(), 0) << "an action is running";
  director().pause();
  // A paused frame takes nothing off the timer, which is why the sum further down leaves it out.
  frames(1);
  EXPECT_EQ(director().secondsUntilChange(), never) << "the game loop is paused";
  director().resume();
  frames(1);
  EXPECT_EQ(director().secondsUntilChange(), 0);
  frames(10);
  frames(1);
  // Since 0.75 was read, 13 unpaused frames have run: one before the pause, then 1, 10 and 1 after
  // it. That leaves 0.75 - 13/60, about 0.533 s, and with the move over only the timer counts.
  EXPECT_NEAR(director().secondsUntilChange(), 0.75 - 12 / 60.0 - 1 / 60.0, 1e-4);

  director().replaceScene(Scene::create(director()), 0.5f);
  EXPECT_EQ(director().secondsUntilChange(), 0) << "a scene change waits";
  director().stopAnimation();
  // The stop outranks the waiting scene change, which gave 0 a moment ago.
  EXPECT_EQ(director().secondsUntilChange(), never) << "the frame loop is stopped";
}

// The scale is 1920 / 1024 = 1.875, so 1080 pixels of width show 576 points. The conversion flips
// y within the height: 1024 - 24 = 1000.
TEST_F(DirectorTest, VisibleSizeAndConversionComeFromTheView) {
  auto view = View::create(director().viewSettings(), "phone");
  view->setFrameSize({1080, 1920});
  view->setDesignResolutionSize(768, 1024, ResolutionPolicy::FixedHeight);
  director().setView(std::move(view));
  EXPECT_EQ(director().visibleSize(), (Size{576, 1024}));
  EXPECT_EQ(director().convertToGL({10, 24}), (Vec2{10, 1000}));
}

// The height alone sets the scale; the frame width divided by it, rounded up, gives the visible
// width. For 750x1334 the scale is about 1.303 and the width 575.7, so 576. The design size stays
// as it was set.
TEST(View, FixedHeightFitKeepsTheHeightAndRoundsTheWidthUp) {
  struct Case {
    Size frame, visible;
    float scale;
  } cases[] = {
      {{1536, 2048}, {768, 1024}, 2},
      {{800, 1280}, {640, 1024}, 1.25f},
      {{1080, 1920}, {576, 1024}, 1.875f},
      {{720, 1280}, {576, 1024}, 1.25f},
      {{1000, 1000}, {1024, 1024}, 1000.0f / 1024},  // 1024 exactly, no spurious 1025
      {{1081, 1920}, {577, 1024}, 1.875f},           // 576.53 rounds up
      {{750, 1334}, {576, 1024}, 1334.0f / 1024},    // 575.7 rounds up
  };
  for (const auto& c : cases) {
    View view("v", c.frame);
    view.setDesignResolutionSize(768, 1024, ResolutionPolicy::FixedHeight);
    EXPECT_EQ(view.visibleSize(), c.visible) << c.frame.width << "x" << c.frame.height;
    EXPECT_FLOAT_EQ(view.scale(), c.scale);
    EXPECT_EQ(view.designResolutionSize(), (Size{768, 1024}));
  }
}

TEST(View, FrameChangeRefitsAndPixelsBecomeDesignPoints) {
  View view("v", {1080, 1920});
  view.setDesignResolutionSize(768, 1024, ResolutionPolicy::FixedHeight);
  // The new frame refits the view without setting the design again: the scale goes from 1.875 to
  // 2, so pixel (200, 100) becomes point (100, 50).
  view.setFrameSize({1536, 2048});
  EXPECT_EQ(view.visibleSize(), (Size{768, 1024}));
  EXPECT_EQ(view.pixelsToViewPoints({200, 100}), (Vec2{100, 50}));
}

TEST(View, CreateUsesTheSettingsFrameAndKeepsItsName) {
  Director director;
  auto first = View::create(director.viewSettings(), "Tutorial");
  EXPECT_EQ(first->name(), "Tutorial");
  EXPECT_EQ(first->frameSize(), (Size{1080, 1920}));
  // Settings are read at creation, so the new default shows in the next view made.
  director.viewSettings().defaultFrame = {800, 1280};
  EXPECT_EQ(View::create(director.viewSettings(), "x")->frameSize(), (Size{800, 1280}));
}

// Two engines in one process, each with a scene that counts its timer's ticks and the touches
// it claims.
struct Engine {
  Director director;
  Scene* scene = nullptr;
  int ticks = 0;
  int touches = 0;

  // The callbacks capture this, so an Engine has to stay at the address where it was built. The
  // raw scene pointer remains usable after the move because the director then owns the scene.
  Engine() {
    auto made = Scene::create(director);
    scene = made.get();
    scene->schedule(
        "tick", [this](float) { ++ticks; }, 0.1f);
    auto listener = TouchListener::create();
    // The comma expression counts the touch, then returns true to claim it.
    listener->onTouchBegan = [this](Touch*, Event*) { return ++touches, true; };
    director.eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(listener), scene);
    director.runWithScene(std::move(made));
  }
};

TEST(Directors, TwoInOneProcessKeepTheirOwnTimersListenersAndNodes) {
  // Held by pointer so that A can be destroyed halfway through while B goes on.
  auto a = std::make_unique<Engine>();
  Engine b;
  for (int i = 0; i < 3; ++i) b.director.mainLoop(0.25f);
  EXPECT_GT(b.ticks, 0);
  EXPECT_EQ(a->ticks, 0) << "a timer of A ran while B stepped";

  b.director.eventDispatcher().dispatchTouch(TouchPhase::Began, 1, {10, 10});
  EXPECT_EQ(b.touches, 1);
  EXPECT_EQ(a->touches, 0) << "a touch dispatched in B reached A's listener";

  // A node of B belongs to B: destroyed, it unregisters from B and leaves A alone.
  Node* child = b.scene->addChild(std::make_unique<Node>(b.director));
  EXPECT_EQ(&child->director(), &b.director);
  child->scheduleOnce(
      "later", [](float) {}, 5);
  child->runAction(MoveTo::create(5, {1, 1}));
  child->removeFromParent();
  // Removing the child took its timer and action along; the one timer left is the tick of B's
  // scene.
  EXPECT_EQ(b.director.scheduler().timerCount(), 1u);
  EXPECT_EQ(b.director.actionManager().count(), 0u);
  EXPECT_EQ(a->director.scheduler().timerCount(), 1u);

  a.reset();
  EXPECT_EQ(b.director.scheduler().timerCount(), 1u);
  EXPECT_EQ(b.director.eventDispatcher().listenerCount(), 1u);
  const int ticks = b.ticks;
  b.director.mainLoop(0.25f);
  EXPECT_GT(b.ticks, ticks) << "destroying A stopped B's timer";
  // Uses a new id, since touch 1 was never ended.
  b.director.eventDispatcher().dispatchTouch(TouchPhase::Began, 2, {10, 10});
  EXPECT_EQ(b.touches, 2);
}

}  // namespace
}  // namespace tk::test
