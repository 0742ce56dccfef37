/*
 * Checks which listeners a touch or key reaches and in what order, and how menus turn touches into
 * item callbacks. Tests hang recording listeners on nodes, dispatch events and compare the strings
 * left in one list, so a single comparison covers order, claims and deliveries that must not
 * happen. A touch is offered from the topmost node down; claiming it at Began earns the later
 * phases, and swallowing it ends the offer. The menu tests put a listening layer beneath the menu,
 * so the layer's entries reveal the touches that the menu let through.
 */
#include "toolkit/core/events.h"

#include <string>
#include <vector>

#include "toolkit/core/menu.h"
#include "toolkit/core/sprite.h"
#include "toolkit_fixture.h"

namespace tk::test {
namespace {

class EventsTest : public ToolkitTest {
 protected:
  // A touch listener on `target` that records "<name> <phase>" and claims when told to.
  TouchListener* listen(Node* target, const std::string& name, bool claim = true,
                        bool swallow = false) {
    auto l = TouchListener::create();
    l->swallowTouches = swallow;
    // The name and the claim are copied into the callback, because it runs long after this call
    // has returned.
    l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
      seen.push_back(name + " began " + std::to_string(t->id()));
      return claim;
    };
    l->onTouchMoved = [this, name](Touch* t, Event*) {
      seen.push_back(name + " moved " + std::to_string(t->id()));
    };
    l->onTouchEnded = [this, name](Touch* t, Event*) {
      seen.push_back(name + " ended " + std::to_string(t->id()));
    };
    l->onTouchCancelled = [this, name](Touch* t, Event*) {
      seen.push_back(name + " cancelled " + std::to_string(t->id()));
    };
    // Taken before the move hands the listener over; tests use it to replace single callbacks.
    TouchListener* raw = l.get();
    director().eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(l), target);
    return raw;
  }
  Node* add(Node* parent, int z = 0) {
    return parent->addChild(std::make_unique<Node>(director()), z);
  }
  // Both phases carry the same id, so they form one touch, and no move comes between them.
  void tap(Vec2 p, int id = 0) {
    touch(TouchPhase::Began, p, id);
    touch(TouchPhase::Ended, p, id);
  }
  std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

// The offer runs against the drawing order, and z only ranks siblings. The popup's 150 lifts it
// above its own layer, but the sibling's 5 beats the layer's 0 and with it everything inside the
// layer. A child with negative z comes after its parent.
TEST_F(EventsTest, TopmostNodeIsOfferedTheTouchFirst) {
  Node* layer = add(scene);
  Node* popup = add(layer, 150);  // a popup child drawn above its layer
  Node* below = add(layer, -1);   // drawn beneath the layer itself
  Node* sibling = add(scene, 5);  // drawn above the whole layer
  listen(layer, "layer");
  listen(below, "below");
  listen(popup, "popup");
  listen(sibling, "sibling");
  touch(TouchPhase::Began, {1, 1});
  EXPECT_EQ(seen, (Seen{"sibling began 0", "popup began 0", "layer began 0", "below began 0"}));
}

// On one node the listener added first is asked first.
TEST_F(EventsTest, ListenersOfOneNodeKeepTheirOrder) {
  Node* n = add(scene);
  listen(n, "first");
  listen(n, "second");
  touch(TouchPhase::Began, {1, 1});
  EXPECT_EQ(seen, (Seen{"first began 0", "second began 0"}));
}

// A claim alone does not block the nodes below: bottom is still offered the touch after top has
// claimed it. The middle one sees Began, declines, and hears nothing more of that touch.
TEST_F(EventsTest, OnlyClaimersGetMovesAndEndsAndASwallowerStopsTheOffer) {
  Node* bottom = add(scene, 0);
  Node* middle = add(scene, 1);
  Node* top = add(scene, 2);
  listen(bottom, "bottom");
  listen(middle, "middle", /*claim=*/false);
  listen(top, "top");
  touch(TouchPhase::Began, {1, 1});
  touch(TouchPhase::Moved, {2, 2});
  touch(TouchPhase::Ended, {2, 2});
  touch(TouchPhase::Moved, {3, 3});  // after the end: nobody
  EXPECT_EQ(seen, (Seen{"top began 0", "middle began 0", "bottom began 0", "top moved 0",
                        "bottom moved 0", "top ended 0", "bottom ended 0"}));

  seen.clear();
  // At z 3 it is asked first, and because it both claims and swallows, the three listeners below
  // do not even see Began. The cancel then reaches it alone.
  Node* swallower = add(scene, 3);
  listen(swallower, "swallower", true, /*swallow=*/true);
  touch(TouchPhase::Began, {1, 1});
  touch(TouchPhase::Cancelled, {1, 1});
  EXPECT_EQ(seen, (Seen{"swallower began 0", "swallower cancelled 0"}));
}

TEST_F(EventsTest, EachTouchIdIsItsOwnTouch) {
  Node* low = add(scene, 0);
  Node* high = add(scene, 1);
  listen(low, "low");
  auto* h = listen(high, "high");
  h->onTouchBegan = [this](Touch* t, Event*) {
    seen.push_back("high began " + std::to_string(t->id()));
    return t->id() == 1;  // claims only the second finger
  };
  touch(TouchPhase::Began, {1, 1}, 0);
  touch(TouchPhase::Began, {1, 1}, 1);
  touch(TouchPhase::Moved, {1, 1}, 1);
  touch(TouchPhase::Ended, {1, 1}, 0);
  touch(TouchPhase::Ended, {1, 1}, 1);
  // Claims are kept per id: high gets the later phases of touch 1 only, low gets those of both,
  // and ending touch 0 leaves touch 1 running.
  EXPECT_EQ(seen,
            (Seen{"high began 0", "low began 0", "high began 1", "low began 1", "high moved 1",
                  "low moved 1", "low ended 0", "high ended 1", "low ended 1"}));
}

TEST_F(EventsTest, PausingANodesListenersLeavesItsChildrenWorking) {
  Node* layer = add(scene);
  Node* menu = add(layer, 151);
  listen(layer, "layer");
  listen(menu, "menu");
  touch(TouchPhase::Began, {1, 1});  // both claim
  // Paused in the middle of a touch it has claimed, the layer misses the move, the end and the
  // whole next tap, while its child goes on receiving them.
  layer->pauseEventListeners();
  touch(TouchPhase::Moved, {2, 2});
  touch(TouchPhase::Ended, {2, 2});
  tap({3, 3}, 1);
  EXPECT_EQ(seen, (Seen{"menu began 0", "layer began 0", "menu moved 0", "menu ended 0",
                        "menu began 1", "menu ended 1"}));
  seen.clear();
  layer->resumeEventListeners();
  tap({3, 3});
  EXPECT_EQ(seen, (Seen{"menu began 0", "layer began 0", "menu ended 0", "layer ended 0"}));
}

// Three events leave one entry: the press has no callback set, and the second release comes while
// the layer is paused.
TEST_F(EventsTest, KeysGoToActiveKeyboardListeners) {
  Node* layer = add(scene);
  std::vector<int> released;
  auto k = KeyboardListener::create();
  k->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(code); };
  director().eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(k), layer);
  director().eventDispatcher().dispatchKey(KEY_BACK, true);
  director().eventDispatcher().dispatchKey(KEY_BACK, false);
  layer->pauseEventListeners();
  director().eventDispatcher().dispatchKey(KEY_BACK, false);
  EXPECT_EQ(released, (std::vector<int>{KEY_BACK}));
}

// Being registered is not enough: a listener in a scene that is not running, or on a node without
// a parent, stays silent until its node belongs to the running scene.
TEST_F(EventsTest, NothingIsDeliveredOutsideTheRunningSceneOrDuringAFade) {
  auto other = Scene::create(director());
  listen(add(other.get()), "elsewhere");
  Node* detached = nullptr;
  auto loose = std::make_unique<Node>(director());
  detached = loose.get();
  listen(detached, "loose");
  listen(add(scene), "here");
  tap({1, 1});
  EXPECT_EQ(seen, (Seen{"here began 0", "here ended 0"}));

  seen.clear();
  director().replaceScene(std::move(other), 0.5f);
  frames(1);  // the fade starts
  ASSERT_TRUE(director().isInTransition());
  tap({1, 1});
  director().eventDispatcher().dispatchKey(KEY_BACK, false);
  EXPECT_TRUE(seen.empty());
  // The 0.5 s fade needs 30 frames after its first. Input sent during the fade is dropped, not
  // saved up, so only the tap after it shows below.
  frames(31);  // the fade ends: the other scene runs now
  EXPECT_FALSE(director().isInTransition());
  tap({1, 1});
  EXPECT_EQ(seen, (Seen{"elsewhere began 0", "elsewhere ended 0"}));
}

TEST_F(EventsTest, ListenersRemovedDuringDispatchAreSafe) {
  Node* low = add(scene, 0);
  Node* high = add(scene, 1);
  listen(low, "low");
  auto* h = listen(high, "high");
  // Removes both listeners while the touch is being dispatched. The dispatcher must then skip low,
  // which was next in line, and must not rely on high once its callback returns.
  h->onTouchBegan = [&](Touch*, Event*) {
    seen.push_back("high began");
    low->removeFromParent();   // the next listener in line dies
    high->removeFromParent();  // and so does the one running
    return true;
  };
  touch(TouchPhase::Began, {1, 1});
  // The callback returned true, but its listener is gone, so that claim must bring no end event.
  touch(TouchPhase::Ended, {1, 1});
  EXPECT_EQ(seen, (Seen{"high began"}));
  EXPECT_EQ(director().eventDispatcher().listenerCount(), 0u);
}

TEST_F(EventsTest, TouchLocationIsFlippedIntoWorldPoints) {
  Vec2 world, view;
  auto* l = listen(add(scene), "n");
  l->onTouchBegan = [&](Touch* t, Event*) {
    world = t->location();
    view = t->locationInView();
    return true;
  };
  // Goes straight to the dispatcher with a view point, whose y counts down from the top: 1024 - 24
  // gives 1000 in world points.
  director().eventDispatcher().dispatchTouch(TouchPhase::Began, 0, {100, 24});
  EXPECT_EQ(view, (Vec2{100, 24}));
  EXPECT_EQ(world, (Vec2{100, 1000}));
}

// --- menus ---

class MenuTest : public EventsTest {
 protected:
  // The base setup comes first because the renderer and scene are used right after it. The image
  // is registered before the items are made, since their size comes from it. With the menu at the
  // origin, item positions are also world positions.
  void SetUp() override {
    EventsTest::SetUp();
    renderer.images["btn.png"] = {100, 50};
    layer = add(scene);
    listen(layer, "layer");
    auto a = MenuItemImage::create(director(), "btn.png", "btn.png",
                                   [this](Node*) { seen.push_back("A"); });
    auto b = MenuItemImage::create(director(), "btn.png", "btn.png",
                                   [this](Node*) { seen.push_back("B"); });
    itemA = a.get();
    itemB = b.get();
    itemA->setPosition(200, 400);  // box x 150..250, y 375..425
    // Its box is x 500..600, which leaves a gap between the items from 250 to 500.
    itemB->setPosition(550, 400);
    menu = layer->addChild(Menu::create(director(), std::move(a), std::move(b)), 192);
    menu->setPosition(0, 0);
  }
  Node* layer = nullptr;
  Menu* menu = nullptr;
  MenuItemImage* itemA = nullptr;
  MenuItemImage* itemB = nullptr;
};

// Edges belong to the box: (150, 375) is the lower left corner of A, and (550, 425) lies on the
// top edge of B. The layer records nothing because the menu swallows the touch.
TEST_F(MenuTest, TapOnAnItemActivatesItAndSwallowsTheTouch) {
  tap({150, 375});  // the item's corner counts
  EXPECT_EQ(seen, (Seen{"A"}));
  seen.clear();
  tap({550, 425});
  EXPECT_EQ(seen, (Seen{"B"}));
}

TEST_F(MenuTest, TouchOffTheItemsGoesToTheListenersBelow) {
  // One point left of A's edge at 150, so the menu does not claim the touch and the layer gets
  // both phases.
  tap({149, 375});
  EXPECT_EQ(seen, (Seen{"layer began 0", "layer ended 0"}));
}

TEST_F(MenuTest, EndingAwayFromTheItemActivatesNothing) {
  touch(TouchPhase::Began, {200, 400});
  EXPECT_TRUE(itemA->isSelected());
  touch(TouchPhase::Moved, {550, 400});
  // Ends in the gap between the items, after passing over B. The list stays empty for the layer
  // too, since the menu swallowed the touch at Began.
  touch(TouchPhase::Ended, {400, 400});
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(itemA->isSelected());
  EXPECT_FALSE(itemB->isSelected());
}

TEST_F(MenuTest, DisabledItemsAndHiddenOrCollapsedMenusTakeNoTouch) {
  itemA->setEnabled(false);
  tap({200, 400});
  EXPECT_EQ(seen, (Seen{"layer began 0", "layer ended 0"}));
  itemA->setEnabled(true);

  seen.clear();
  menu->setVisible(false);
  tap({200, 400});
  menu->setVisible(true);
  // Hiding matters to the menu only: the layer's own plain listener still receives the tap while
  // the layer is hidden.
  layer->setVisible(false);  // a hidden parent hides the menu too
  tap({200, 400});
  layer->setVisible(true);
  EXPECT_EQ(seen, (Seen{"layer began 0", "layer ended 0", "layer began 0", "layer ended 0"}));

  // Scaled to 0 every item collapses onto the menu's origin: that point must not hit.
  seen.clear();
  // Item A's offset of 200, 400 times 0 lands on the origin, as does its whole box, so a plain
  // bounds check would accept a tap at (0, 0).
  menu->setScale(0);
  tap({0, 0});
  tap({200, 400});
  EXPECT_EQ(seen, (Seen{"layer began 0", "layer ended 0", "layer began 0", "layer ended 0"}));
}

TEST_F(MenuTest, ItemBoxFollowsTheMenuAndItemScale) {
  menu->setPosition(100, 0);
  // The menu's offset moves A's centre to x 300, and half scale shrinks its 100x50 image to 50x25.
  // So 274 misses and 275 hits the edge.
  itemA->setScale(0.5f);  // box x 275..325, y 387.5..412.5
  tap({274, 400});
  tap({275, 400});
  EXPECT_EQ(seen, (Seen{"layer began 0", "layer ended 0", "A"}));
}

// The callback removes the menu that is still handling the touch, and the item being activated
// goes with it. The pointer is captured by value, so the callback does not depend on the fixture's
// member.
TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
  Menu* m = menu;
  auto item = MenuItemImage::create(director(), "btn.png", "btn.png",
                                    [m](Node*) { m->removeFromParent(); });
  item->setPosition(400, 100);
  menu->addChild(std::move(item));
  tap({400, 100});
  EXPECT_EQ(layer->children().size(), 0u);
  // Item A used to be here; with the menu gone the tap falls through to the layer. The first tap
  // left no entry, as the menu swallowed it.
  tap({200, 400});
  EXPECT_EQ(seen, (Seen{"layer began 0", "layer ended 0"}));
}

TEST_F(MenuTest, PressedImageShowsWhileSelected) {
  renderer.images["down.png"] = {100, 50};
  // A null callback is allowed: ending the touch on this item merely deselects it.
  auto item = MenuItemImage::create(director(), "btn.png", "down.png", nullptr);
  MenuItemImage* raw = item.get();
  raw->setPosition(400, 100);
  menu->addChild(std::move(item));
  EXPECT_EQ(raw->contentSize(), (Size{100, 50}));
  touch(TouchPhase::Began, {400, 100});
  frames(1);
  // Items are drawn in the order they were added, so the new one comes last and is the only one to
  // change its image.
  EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{"btn.png", "btn.png", "down.png"}));
  touch(TouchPhase::Ended, {400, 100});
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{"btn.png", "btn.png", "btn.png"}));
}

}  // namespace
}  // namespace tk::test
