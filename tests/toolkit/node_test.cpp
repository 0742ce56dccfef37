/*
 * Checks how a tree of nodes draws, converts coordinates and lets go of its callbacks. Most tests
 * hang nodes under the fixture's scene; the drawing ones then run a frame and read back what the
 * fake renderer recorded, which covers the last frame only. The tree owns its nodes, and addChild
 * hands back a plain pointer that must not be used once the node is removed.
 */
#include <cmath>

#include "toolkit/core/actions.h"
#include "toolkit/core/events.h"
#include "toolkit/core/sprite.h"
#include "toolkit_fixture.h"

namespace tk::test {
namespace {

class NodeTest : public ToolkitTest {
 protected:
  // A sprite drawing the fake image `name` of 10x10.
  Sprite* addSprite(Node* parent, const std::string& name, int z) {
    // Registered before the sprite is made, because the fake renderer has no texture for a name
    // missing from this map.
    renderer.images[name] = {10, 10};
    return parent->addChild(Sprite::create(director(), name), z);
  }
};

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrival) {
  addSprite(scene, "a", 1);
  addSprite(scene, "b", -1);
  addSprite(scene, "c", 0);
  addSprite(scene, "d", 1);
  addSprite(scene, "e", 0);
  frames(1);
  // The ties are the point: c and e share 0, a and d share 1, and each pair must keep the order of
  // its addChild calls, which an unstable sort could lose.
  EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{"b", "c", "e", "a", "d"}));
}

TEST_F(NodeTest, NegativeZChildrenDrawBeneathTheirParent) {
  Sprite* parent = addSprite(scene, "parent", 0);
  addSprite(parent, "under", -1);
  addSprite(parent, "over", 0);
  frames(1);
  // The parent draws itself between its children below zero and those from zero up, so a child at
  // 0 already covers it.
  EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{"under", "parent", "over"}));
}

TEST_F(NodeTest, ReorderMakesTheChildLastOfItsZOrder) {
  Sprite* a = addSprite(scene, "a", 60);
  addSprite(scene, "b", 60);
  addSprite(scene, "c", 65);
  addSprite(scene, "d", 65);
  // Although a was added first, joining 65 puts it after c and d, as if it had only now arrived
  // there.
  scene->reorderChild(a, 65);
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{"b", "c", "d", "a"}));
  // Again at the same z-order: still moves to the end of it.
  scene->reorderChild(scene->children()[1].get(), 65);  // "c"
  // Index 1 was c only because children() is itself in draw order by then: b, c, d, a. In order of
  // arrival it would have been b.
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{"b", "d", "a", "c"}));
  EXPECT_EQ(a->localZOrder(), 65);
}

TEST_F(NodeTest, BoundingBoxIsScaledContentPlacedByPositionAndAnchor) {
  Node node(director());
  node.setContentSize({40, 20});
  node.setAnchorPoint({0.5f, 0.5f});
  node.setPosition(100, 200);
  node.setScale(0.75f, 2.0f);
  const Rect box = node.boundingBox();
  // The scaled size is 40 * 0.75 = 30 by 20 * 2 = 40. An anchor of one half puts half of that, 15
  // and 20, before the position on each axis.
  EXPECT_FLOAT_EQ(box.origin.x, 100 - 15);
  EXPECT_FLOAT_EQ(box.origin.y, 200 - 20);
  EXPECT_FLOAT_EQ(box.size.width, 30);
  EXPECT_FLOAT_EQ(box.size.height, 40);

  node.setAnchorPoint({0, 0});
  EXPECT_EQ(node.boundingBox().origin, (Vec2{100, 200}));

  // Hidden and transparent nodes keep their box.
  node.setVisible(false);
  node.setOpacity(0);
  EXPECT_FLOAT_EQ(node.boundingBox().size.width, 30);
}

TEST_F(NodeTest, HiddenAndTransparentNodesDrawNothingButChildrenOfTransparentOnesDo) {
  Sprite* hidden = addSprite(scene, "hidden", 0);
  addSprite(hidden, "underHidden", 0);
  Sprite* clear = addSprite(scene, "clear", 0);
  addSprite(clear, "underClear", 0);
  // Hiding cuts off the whole subtree, while opacity 0 silences only the node itself and is not
  // passed down, so one name is left.
  hidden->setVisible(false);
  clear->setOpacity(0);
  frames(1);
  EXPECT_EQ(renderer.drawnTextures(), (std::vector<std::string>{"underClear"}));
}

TEST_F(NodeTest, SpriteDrawsItsWorldBoxWithOpacityAndColour) {
  Node* layer = scene->addChild(std::make_unique<Node>(director()));
  layer->setPosition(10, 20);
  layer->setScale(2);
  Sprite* s = addSprite(layer, "img", 0);
  s->setPosition(50, 50);
  s->setScale(0.5f, 1.5f);
  s->setOpacity(128);
  s->setColor({10, 20, 30});
  frames(1);
  // The plain layer draws nothing of its own, so the one call belongs to the sprite. The assertion
  // must stop the test here, since the next line indexes the list.
  ASSERT_EQ(renderer.calls.size(), 1u);
  const DrawCall& c = renderer.calls[0];
  // Box in layer space: x 47.5..52.5, y 42.5..57.5; the layer doubles and shifts it.
  EXPECT_FLOAT_EQ(c.dest.origin.x, 10 + 2 * 47.5f);
  EXPECT_FLOAT_EQ(c.dest.origin.y, 20 + 2 * 42.5f);
  // Scales multiply down the tree: 10 * 0.5 * 2 = 10 wide and 10 * 1.5 * 2 = 30 high.
  EXPECT_FLOAT_EQ(c.dest.size.width, 10);
  EXPECT_FLOAT_EQ(c.dest.size.height, 30);
  EXPECT_EQ(c.tint, (Color4B{10, 20, 30, 128}));
}

TEST_F(NodeTest, ConvertsThroughAChainOfNodes) {
  Node* layer = scene->addChild(std::make_unique<Node>(director()));
  layer->setPosition(100, 50);
  layer->setScale(2, 0.5f);
  Node* inner = layer->addChild(std::make_unique<Node>(director()));
  inner->setContentSize({20, 20});
  inner->setAnchorPoint({0.5f, 0.5f});
  inner->setPosition(10, 10);
  inner->setScale(3);
  // inner's local (0,0) is at layer (10 - 30, 10 - 30) = (-20, -20) -> world (60, 40).
  const Vec2 w = inner->convertToWorldSpace({0, 0});
  EXPECT_FLOAT_EQ(w.x, 60);
  EXPECT_FLOAT_EQ(w.y, 40);
  // The way back divides by the combined scale, 3 * 2 = 6 in x and 3 * 0.5 = 1.5 in y. Those are
  // the steps taken from the world point of local (0, 0), so the result is (1, 1).
  const Vec2 back = inner->convertToNodeSpace({60 + 6, 40 + 1.5f});
  EXPECT_FLOAT_EQ(back.x, 1);
  EXPECT_FLOAT_EQ(back.y, 1);
}

TEST_F(NodeTest, ScaleZeroAxisMapsToZeroInsteadOfNaN) {
  Node* layer = scene->addChild(std::make_unique<Node>(director()));
  // A zero scale has no inverse: dividing 123 by it would give infinity. That axis must yield 0
  // instead, while y still converts as 40 / 2 = 20.
  layer->setScale(0, 2);
  Node* inner = layer->addChild(std::make_unique<Node>(director()));
  const Vec2 p = inner->convertToNodeSpace({123, 40});
  EXPECT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 20);
  layer->setScale(0);
  const Vec2 q = inner->convertToNodeSpace({0, 0});
  EXPECT_EQ(q, (Vec2{0, 0}));
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
}

TEST_F(NodeTest, DestroyedNodeIsNeverCalledBack) {
  Node* n = scene->addChild(std::make_unique<Node>(director()));
  Node* child = n->addChild(std::make_unique<Node>(director()));
  int calls = 0;
  // Timers, a per-frame update, an action and a touch listener are spread over n and its child, so
  // removing n must also clean up after its descendants.
  n->schedule(
      "tick", [&](float) { ++calls; }, 0.1f);
  child->scheduleOnce(
      "once", [&](float) { ++calls; }, 0.1f);
  child->scheduleUpdate([&](float) { ++calls; });
  n->runAction(MoveTo::create(1, {5, 5}));
  auto listener = TouchListener::create();
  listener->onTouchBegan = [&](Touch*, Event*) { return ++calls > 0; };
  director().eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(listener), child);
  // Two and not three, because the per-frame update is not counted among the named timers.
  ASSERT_EQ(director().scheduler().timerCount(), 2u);

  n->removeFromParent();
  // The counts must be zero at once, before another frame runs. From here on n and child point to
  // destroyed nodes.
  EXPECT_EQ(director().scheduler().timerCount(), 0u);
  EXPECT_EQ(director().actionManager().count(), 0u);
  EXPECT_EQ(director().eventDispatcher().listenerCount(), 0u);
  frames(30);
  touch(TouchPhase::Began, {1, 1});
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(scene->children().empty());
}

TEST_F(NodeTest, SubtreeSizeCountsEveryNode) {
  Node* a = scene->addChild(std::make_unique<Node>(director()));
  a->addChild(std::make_unique<Node>(director()));
  a->addChild(std::make_unique<Node>(director()))->addChild(std::make_unique<Node>(director()));
  // The scene counts itself: 1, plus a, its two children and one grandchild, makes 5.
  EXPECT_EQ(scene->subtreeSize(), 5u);
}

}  // namespace
}  // namespace tk::test
