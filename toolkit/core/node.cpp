/*
 * Keeps a tree in which each node owns its children, is placed in its parent by scale and offset,
 * and is drawn in z-order. Edits to the child list only set a dirty flag; the sort happens when
 * children() or visit() next needs the order. World transforms are not cached: queries compose
 * them upwards through the parents, while visit() hands the composed transform and opacity down.
 * Actions, timers and listeners live in the director's services, with this node as their target,
 * so the destructor has to withdraw them.
 */
#include "toolkit/core/node.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/actions.h"
#include "toolkit/core/director.h"
#include "toolkit/core/events.h"
#include "toolkit/core/scheduler.h"

namespace tk {
namespace {

// Inverse of one axis of an affine map; a collapsed axis maps every point to 0.
float invertAxis(float v, float scale, float offset) {
  if (scale == 0) return 0;
  float r = (v - offset) / scale;
  // A tiny scale can overflow the division to infinity; that is treated like a collapsed axis.
  return std::isfinite(r) ? r : 0;
}

Rect normalised(Vec2 corner, float w, float h) {
  Rect r{corner, {w, h}};
  if (w < 0) {
    r.origin.x += w;
    r.size.width = -w;
  }
  if (h < 0) {
    r.origin.y += h;
    r.size.height = -h;
  }
  return r;
}

}  // namespace

Affine Affine::then(const Affine& outer) const {
  // Substitutes this map into the outer one. Scale 2 and offset 10, then scale 3 and offset 5,
  // gives (2x + 10) * 3 + 5, which is scale 6 and offset 35.
  return {sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx, ty * outer.sy + outer.ty};
}

Node::Node(Director& director) : director_(director) {}

Node::~Node() {
  // Must happen while the address is still this node's, or the services could call back into a
  // destroyed object.
  director_.actionManager().removeAllFor(this);
  director_.scheduler().unscheduleAllFor(this);
  director_.eventDispatcher().removeListenersFor(this);
  // Children die with the vector; each cleans up after itself the same way.
}

void Node::changed() { director_.noteNodeChange(); }

void Node::adoptChild(std::unique_ptr<Node> child, int z) {
  if (!child) return;
  child->parent_ = this;
  child->z_ = z;
  child->arrival_ = nextArrival_++;
  children_.push_back(std::move(child));
  childrenDirty_ = true;
  changed();
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  child->z_ = z;
  // A fresh arrival number moves the child behind its equals even when z is unchanged.
  child->arrival_ = nextArrival_++;
  childrenDirty_ = true;
  changed();
}

void Node::removeFromParent() {
  Node* p = parent_;
  if (!p) return;
  auto& list = p->children_;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
  if (it == list.end()) return;
  // Ownership leaves the vector first, so erase drops only an empty slot and this node stays alive
  // for the changed() call below. Erasing keeps the others in order, so no new sort is needed.
  std::unique_ptr<Node> self = std::move(*it);
  list.erase(it);
  self->parent_ = nullptr;
  changed();
  // `self` goes out of scope here and destroys this node.
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
    if (a->z_ != b->z_) return a->z_ < b->z_;
    return a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<std::unique_ptr<Node>>& Node::children() const {
  sortChildren();
  return children_;
}

Affine Node::nodeToParentTransform() const {
  Size s = contentSize();
  // The offset is where local (0, 0) lands. Position 100, width 40, scale 2 and anchor 0.5 give
  // 100 - 0.5 * 40 * 2 = 60, so the content spans 60 to 140, centred on 100.
  return {scaleX_, scaleY_, position_.x - anchor_.x * s.width * scaleX_,
          position_.y - anchor_.y * s.height * scaleY_};
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  // Goes from the nearest parent outwards; the order matters because each outer scale also
  // multiplies the offsets gathered so far.
  for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
  return t;
}

Rect Node::boundingBox() const {
  Affine t = nodeToParentTransform();
  Size s = contentSize();
  return normalised({t.tx, t.ty}, s.width * scaleX_, s.height * scaleY_);
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
  Affine t = nodeToWorldTransform();
  return {invertAxis(world.x, t.sx, t.tx), invertAxis(world.y, t.sy, t.ty)};
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

void Node::runAction(std::unique_ptr<Action> action) {
  if (action) director_.actionManager().add(this, std::move(action));
}

void Node::stopAllActions() { director_.actionManager().removeAllFor(this); }

std::size_t Node::numberOfRunningActions() const {
  return director_.actionManager().countFor(this);
}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval,
                    float delay) {
  director_.scheduler().schedule(this, key, std::move(callback), interval,
                                 Scheduler::kRepeatForever, delay);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay) {
  director_.scheduler().schedule(this, key, std::move(callback), 0, 0, delay);
}

void Node::unschedule(const std::string& key) { director_.scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
  return director_.scheduler().isScheduled(this, key);
}

void Node::scheduleUpdate(std::function<void(float)> callback) {
  director_.scheduler().scheduleUpdate(this, std::move(callback));
}

void Node::pauseEventListeners() { listenersPaused_ = true; }
void Node::resumeEventListeners() { listenersPaused_ = false; }

void Node::visit(Renderer& renderer, const Affine& parentToWorld, std::uint8_t parentOpacity) {
  // Hidden or collapsed subtrees cover nothing on screen.
  if (!visible_ || scaleX_ == 0 || scaleY_ == 0) return;
  const Affine toWorld = nodeToParentTransform().then(parentToWorld);
  // Multiplies two 0..255 opacities and rounds to nearest: 128 under 128 gives (16384 + 127) / 255
  // = 64. The unsigned arithmetic keeps the product from being cut to a byte.
  const auto shown = static_cast<std::uint8_t>((unsigned(opacity_) * parentOpacity + 127) / 255);
  // Without cascading, children start from full opacity, so they can show even when this node is
  // transparent.
  const std::uint8_t forChildren = cascadeOpacity_ ? shown : 255;
  sortChildren();
  std::size_t i = 0;
  // The index carries over to the second loop. Sorting has put negative z first, so this node's
  // own content lands between the two groups.
  for (; i < children_.size() && children_[i]->z_ < 0; ++i)
    children_[i]->visit(renderer, toWorld, forChildren);
  if (shown > 0) draw(renderer, toWorld, shown);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld, forChildren);
}

void Node::draw(Renderer&, const Affine&, std::uint8_t) {}

std::size_t Node::subtreeSize() const {
  std::size_t n = 1;
  // Reads children_ directly, since a count does not depend on the order.
  for (const auto& c : children_) n += c->subtreeSize();
  return n;
}

}  // namespace tk
