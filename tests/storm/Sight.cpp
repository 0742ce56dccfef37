/*
 * Everything here reads the scene graph and changes nothing. A depth-first walk in drawing order
 * finds the node on top at a point. The control lists start from the named members of the screen's
 * layer, plus any popup buttons in the play scene's tree, and keep those whose centre passes that
 * topmost test. A separate walk flattens the scene into a list of node looks, so that two moments
 * can be compared with ==.
 */
#include "Sight.h"

#include <string>

#include "GameChecks.h"
#include "app/GameState.h"
#include "play/LevelScene1.h"
#include "screens/HelloWorld.h"
#include "screens/LevelScreen.h"
#include "toolkit/core/director.h"
#include "toolkit/core/label.h"
#include "toolkit/core/menu.h"
#include "toolkit/core/scene.h"
#include "toolkit/core/sprite.h"

namespace reliability {
namespace {

tk::Rect worldBox(const tk::Node& node) {
  const tk::Affine t = node.nodeToWorldTransform();
  const tk::Size s = node.contentSize();
  return {{t.tx, t.ty}, {s.width * t.sx, s.height * t.sy}};
}

// A node that is neither sprite nor label counts as drawing nothing, so a full-screen container
// never covers the control beneath it.
bool draws(const tk::Node& node) {
  if (node.opacity() == 0) return false;
  if (const auto* sprite = dynamic_cast<const tk::Sprite*>(&node))
    return sprite->texture() != nullptr && node.contentSize() != tk::Size{};
  return dynamic_cast<const tk::Label*>(&node) != nullptr;
}

// In drawing order: the children below a node, the node, the children above it.
void findTopmost(const tk::Node& node, tk::Vec2 world, const tk::Node*& top) {
  // Returning here skips the whole subtree, so a hidden or zero-scaled parent hides its children
  // too. Zero opacity, tested in draws(), rules out only the node itself.
  if (!node.isVisible() || node.scaleX() == 0 || node.scaleY() == 0) return;
  const auto& kids = node.children();
  std::size_t i = 0;
  // Stops at the first child with a z-order of zero or more, so it relies on children being sorted
  // by z-order. Each later hit overwrites `top`, leaving the last one drawn.
  for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) findTopmost(*kids[i], world, top);
  if (draws(node) && worldBox(node).containsPoint(world)) top = &node;
  for (; i < kids.size(); ++i) findTopmost(*kids[i], world, top);
}

// A node counts as within itself, and a null node is within nothing, so a point where nothing
// draws matches no control.
bool isWithin(const tk::Node* node, const tk::Node* ancestor) {
  for (; node; node = node->parent())
    if (node == ancestor) return true;
  return false;
}

tk::Vec2 centreOf(const tk::Node& node) {
  const tk::Rect box = worldBox(node);
  return {box.midX(), box.midY()};
}

std::string popupButtonName(const tk::MenuItemImage& item, tk::Vec2 at) {
  const std::string file = item.normalImage()->fileName();
  const std::string name = file == "popup_pause.png" ? "resume"
                           : file == "next2_btn.png" ? "next"
                           : file == "Refresh.png"   ? "replay"
                                                     : file;
  // The x tells apart buttons sharing an image: "Refresh.png" centred at x = 550.4 becomes
  // "replay@550".
  return name + "@" + std::to_string(static_cast<int>(at.x));
}

void addPopupButtons(const tk::Node& node, std::vector<Control>& out) {
  for (const auto& child : node.children()) {
    if (const auto* item = dynamic_cast<const tk::MenuItemImage*>(child.get())) {
      const tk::Vec2 at = centreOf(*item);
      out.push_back({popupButtonName(*item, at), item, at, true});
    } else {
      addPopupButtons(*child, out);
    }
  }
}

void addLook(const tk::Node& node, std::vector<Look::NodeLook>& out) {
  const tk::Texture* texture = nullptr;
  if (const auto* sprite = dynamic_cast<const tk::Sprite*>(&node)) texture = sprite->texture();
  const auto* item = dynamic_cast<const tk::MenuItemImage*>(&node);
  if (item) {
    const tk::Sprite* shown =
        item->normalImage()->isVisible() ? item->normalImage() : item->selectedImage();
    texture = shown->texture();
  }
  out.push_back({&node, node.isVisible(), node.opacity(), node.position(), node.scaleX(),
                 node.scaleY(), texture, node.numberOfRunningActions()});
  // A menu item's subtree is left out, since its two images swapping visibility would otherwise
  // register as a change even with equal textures.
  if (item) return;
  for (const auto& child : node.children()) addLook(*child, out);
}

}  // namespace

const tk::Node* topmostAt(const tk::Scene* scene, tk::Vec2 world) {
  const tk::Node* top = nullptr;
  if (scene) findTopmost(*scene, world, top);
  return top;
}

std::vector<Control> visibleControls(const tk::Scene* scene) {
  if (scene == nullptr) return {};
  std::vector<Control> all;
  auto add = [&](const tk::Node* node, std::string name) {
    if (node) all.push_back({std::move(name), node, centreOf(*node), false});
  };
  if (const auto* t = layerOf<HelloWorld>(scene)) {
    add(t->playButton, "play");
  } else if (const auto* s = layerOf<LevelScreen>(scene)) {
    add(s->homeButton, "home");
    add(s->nextButton, "next page");
    add(s->prevButton, "previous page");
    for (int i = 0; i < LEVEL_COUNT; ++i)
      add(s->levelThumbnails[i], "level " + std::to_string(i + 1));
  } else if (const auto* p = layerOf<LevelScene1>(scene)) {
    add(p->soundButton, "sound");
    add(p->pauseButton, "pause");
    add(p->homeButton, "home");
    add(p->restartButton, "restart");
    addPopupButtons(*p, all);
  }
  const tk::Size screen = scene->director().visibleSize();
  const tk::Rect onScreen{{0, 0}, screen};
  std::vector<Control> shown;
  // A control whose centre is covered, for example by a popup's sprite, drops out here, as does a
  // hidden one.
  for (Control& c : all)
    if (onScreen.containsPoint(c.at) && isWithin(topmostAt(scene, c.at), c.node))
      shown.push_back(std::move(c));
  return shown;
}

std::vector<Control> offeredControls(const tk::Scene* scene) {
  std::vector<Control> shown = visibleControls(scene);
  // Judged from the buttons that passed the visibility test, so hidden popup buttons don't
  // suppress the other controls.
  bool popup = false;
  for (const Control& c : shown) popup = popup || c.onPopup;
  if (!popup) return shown;
  std::vector<Control> buttons;
  for (Control& c : shown)
    if (c.onPopup) buttons.push_back(std::move(c));
  return buttons;
}

// The result points into `controls`, so that vector must outlive it.
const Control* controlAt(const std::vector<Control>& controls, const tk::Scene* scene,
                         tk::Vec2 world) {
  const tk::Node* top = topmostAt(scene, world);
  for (const Control& c : controls)
    if (isWithin(top, c.node)) return &c;
  return nullptr;
}

// The pointers kept are for comparing only; a later frame may destroy the nodes.
Look lookOfScreen(const tk::Director& director) {
  Look look;
  look.running = director.runningScene();
  look.next = director.nextScene();
  if (look.running) addLook(*look.running, look.nodes);
  return look;
}

}  // namespace reliability
