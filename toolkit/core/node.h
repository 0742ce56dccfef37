// The scene-graph node: position, scale, opacity, visibility, z-order and children.
// A node owns its children; every other pointer to a node is a non-owning reference that
// must not outlive the scene that holds the node. A node belongs to the director it was made
// with (its timers, actions and listeners live there) and must not outlive it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/geometry.h"
#include "toolkit/core/renderer.h"

namespace tk {

class Action;
class Director;
class EventListener;

// Node-to-parent transform without rotation: parent = (local * scale) + offset.
struct Affine {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
  Affine then(const Affine& outer) const;  // this first, then outer
};

class Node {
 public:
  // Belongs to `director`.
  explicit Node(Director& director);
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- tree ---
  // Adopts `child` at z-order `z`; among equal z-orders, later children draw on top.
  // Returns the adopted child as a plain reference.
  template <class T>
  T* addChild(std::unique_ptr<T> child, int z = 0) {
    T* raw = child.get();
    adoptChild(std::unique_ptr<Node>(std::move(child)), z);
    return raw;
  }
  // Moves `child` to z-order `z` as the last child of that z-order.
  void reorderChild(Node* child, int z);
  // Detaches and destroys this node (and its subtree). Do not use `this` afterwards.
  void removeFromParent();
  Node* parent() const { return parent_; }
  // Children in drawing order: by z-order, then by arrival.
  const std::vector<std::unique_ptr<Node>>& children() const;
  int localZOrder() const { return z_; }

  // --- geometry ---
  void setPosition(Vec2 p) {
    position_ = p;
    changed();
  }
  void setPosition(float x, float y) {
    position_ = {x, y};
    changed();
  }
  Vec2 position() const { return position_; }
  void setScale(float s) {
    scaleX_ = scaleY_ = s;
    changed();
  }
  void setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    changed();
  }
  void setScaleX(float sx) {
    scaleX_ = sx;
    changed();
  }
  void setScaleY(float sy) {
    scaleY_ = sy;
    changed();
  }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  // Normalised anchor: (0.5, 0.5) centres the content on the position (sprites, labels,
  // menu items); (0, 0) puts the content's bottom-left corner there (scenes, layers, menus).
  void setAnchorPoint(Vec2 a) {
    anchor_ = a;
    changed();
  }
  Vec2 anchorPoint() const { return anchor_; }
  void setContentSize(Size s) {
    contentSize_ = s;
    changed();
  }
  virtual Size contentSize() const { return contentSize_; }

  // The content box times the scale, placed by position and anchor, in the parent's space.
  // Hidden and transparent nodes keep their box.
  Rect boundingBox() const;
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  // World point into this node's own space. A node scaled to 0 on an axis maps every point
  // of that axis to 0.
  Vec2 convertToNodeSpace(Vec2 world) const;
  Vec2 convertToWorldSpace(Vec2 local) const;

  // --- look ---
  void setVisible(bool v) {
    visible_ = v;
    changed();
  }
  bool isVisible() const { return visible_; }
  void setOpacity(std::uint8_t o) {
    opacity_ = o;
    changed();
  }
  std::uint8_t opacity() const { return opacity_; }
  void setColor(Color3B c) {
    color_ = c;
    changed();
  }
  Color3B color() const { return color_; }

  // --- actions (run by the director's action manager; stopped when the node dies) ---
  void runAction(std::unique_ptr<Action> action);
  void stopAllActions();
  std::size_t numberOfRunningActions() const;

  // --- scheduler (callbacks keyed by (this node, key); removed when the node dies) ---
  // Every `interval` seconds, forever, first after `interval` (+ `delay`).
  void schedule(const std::string& key, std::function<void(float)> callback, float interval,
                float delay = 0);
  // Once, after `delay` seconds.
  void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  // Every frame, before timers (used by particle systems).
  void scheduleUpdate(std::function<void(float)> callback);

  // --- event listeners attached to this node (scene-graph priority) ---
  // Stops / restarts delivery to the listeners whose target is this node only; the
  // listeners of its children are not affected.
  void pauseEventListeners();
  void resumeEventListeners();
  bool eventListenersPaused() const { return listenersPaused_; }

  // --- drawing ---
  // Draws this node's subtree: children with z < 0, itself, then the others.
  void visit(Renderer& renderer, const Affine& parentToWorld, std::uint8_t parentOpacity);
  // Draws only this node's own content; `toWorld` maps its content space to world points.
  virtual void draw(Renderer& renderer, const Affine& toWorld, std::uint8_t opacity);
  // Number of nodes in this subtree, itself included.
  std::size_t subtreeSize() const;

  // The director this node belongs to.
  Director& director() const { return director_; }

 protected:
  // The opacity handed to children: their parent's displayed opacity when this is true.
  bool cascadeOpacity_ = false;

 private:
  // Tells the director that the look, place or tree changed (it spots idle frames so).
  void changed();
  void adoptChild(std::unique_ptr<Node> child, int z);
  void sortChildren() const;

  Director& director_;
  Node* parent_ = nullptr;
  mutable std::vector<std::unique_ptr<Node>> children_;
  mutable bool childrenDirty_ = false;
  int z_ = 0;
  unsigned arrival_ = 0;
  unsigned nextArrival_ = 0;
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1;
  Vec2 anchor_{0, 0};
  Size contentSize_;
  bool visible_ = true;
  std::uint8_t opacity_ = 255;
  Color3B color_;
  bool listenersPaused_ = false;
};

}  // namespace tk
