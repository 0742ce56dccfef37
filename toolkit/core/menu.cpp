/*
 * Turns touches into button presses. Each menu registers one touch listener when it is built, and
 * the handlers find the item under the finger with itemAt, show it pressed while the finger stays
 * on it, and run its callback if the touch ends there. Between events the pressed item is
 * remembered in selected_ as a plain pointer, which owns nothing. Image items react to being
 * selected by swapping which of their two child sprites is visible.
 */
#include "toolkit/core/menu.h"

#include <algorithm>

#include "toolkit/core/director.h"
#include "toolkit/core/events.h"
#include "toolkit/core/sprite.h"

namespace tk {
namespace {

// A negative scale gives a negative size measured back from the origin, so the box is flipped to
// keep hit tests working on mirrored nodes. With t.tx 100, width 40 and scale -1, origin 100 and
// width -40 become origin 60 and width 40.
Rect worldBox(const Node& node) {
  const Affine t = node.nodeToWorldTransform();
  const Size s = node.contentSize();
  Rect r{{t.tx, t.ty}, {s.width * t.sx, s.height * t.sy}};
  if (r.size.width < 0) {
    r.origin.x += r.size.width;
    r.size.width = -r.size.width;
  }
  if (r.size.height < 0) {
    r.origin.y += r.size.height;
    r.size.height = -r.size.height;
  }
  return r;
}

// Whether the node and every ancestor are shown and none is collapsed to nothing.
bool showsOnScreen(const Node* node) {
  for (; node; node = node->parent())
    if (!node->isVisible() || node->scaleX() == 0 || node->scaleY() == 0) return false;
  return true;
}

}  // namespace

// --- MenuItem ---

MenuItem::MenuItem(Director& director, Callback callback)
    : Node(director), callback_(std::move(callback)) {
  setAnchorPoint({0.5f, 0.5f});
}

// Checks again here because callers can reach this without itemAt, and calling an empty
// std::function would throw.
void MenuItem::activate() {
  if (enabled_ && callback_) callback_(this);
}

// --- MenuItemImage ---

std::unique_ptr<MenuItemImage> MenuItemImage::create(Director& director,
                                                     const std::string& normalImage,
                                                     const std::string& selectedImage,
                                                     Callback callback) {
  return std::make_unique<MenuItemImage>(director, normalImage, selectedImage, std::move(callback));
}

MenuItemImage::MenuItemImage(Director& director, const std::string& normalImage,
                             const std::string& selectedImage, Callback callback)
    : MenuItem(director, std::move(callback)) {
  normal_ = addChild(Sprite::create(director, normalImage));
  // Both images share the item's bottom-left corner, so the normal one exactly fills the item's
  // box.
  normal_->setAnchorPoint({0, 0});
  pressed_ = addChild(Sprite::create(director, selectedImage));
  pressed_->setAnchorPoint({0, 0});
  pressed_->setVisible(false);
  setContentSize(normal_->contentSize());
}

void MenuItemImage::selected() {
  MenuItem::selected();
  // Without a pressed texture the normal image stays up; otherwise the button would vanish while
  // held.
  if (pressed_->texture()) {
    normal_->setVisible(false);
    pressed_->setVisible(true);
  }
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  normal_->setVisible(true);
  pressed_->setVisible(false);
}

// --- Menu ---

std::unique_ptr<Menu> Menu::create(Director& director,
                                   std::vector<std::unique_ptr<MenuItem>> items) {
  auto menu = std::make_unique<Menu>(director);
  for (auto& item : items)
    if (item) menu->addChild(std::move(item));
  return menu;
}

Menu::Menu(Director& director) : Node(director) {
  setAnchorPoint({0, 0});
  setContentSize(director.visibleSize());
  registerListener();
}

MenuItem* Menu::itemAt(Vec2 world) const {
  if (!showsOnScreen(this)) return nullptr;
  const auto& kids = children();
  // Walks the drawing order backwards, so where items overlap the one drawn on top wins.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (item->scaleX() == 0 || item->scaleY() == 0) continue;
    if (worldBox(*item).containsPoint(world)) return item;
  }
  return nullptr;
}

void Menu::registerListener() {
  auto listener = TouchListener::create();
  listener->swallowTouches = true;
  // The selected item is looked up again among the children before use, in case the game
  // removed it meanwhile.
  auto stillMine = [this](MenuItem* item) {
    if (!item) return false;
    const auto& kids = children();
    // Compares addresses only, so a pointer to an item already destroyed is not dereferenced.
    return std::any_of(kids.begin(), kids.end(), [item](const auto& c) { return c.get() == item; });
  };
  listener->onTouchBegan = [this](Touch* touch, Event*) {
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    selected_ = item;
    item->selected();
    return true;
  };
  listener->onTouchMoved = [this, stillMine](Touch* touch, Event*) {
    MenuItem* item = itemAt(touch->location());
    // Sliding within one item changes nothing. Sliding off every item stores null, and sliding
    // back on selects again.
    if (item == selected_) return;
    if (stillMine(selected_)) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
  };
  listener->onTouchEnded = [this, stillMine](Touch* touch, Event*) {
    MenuItem* item = itemAt(touch->location());
    MenuItem* was = stillMine(selected_) ? selected_ : nullptr;
    // Cleared before any call into the item, so no member of the menu needs touching after the
    // callback has run.
    selected_ = nullptr;
    if (was) was->unselected();
    // Last: the callback may change scenes or remove this menu.
    if (was && item == was) was->activate();
  };
  listener->onTouchCancelled = [this, stillMine](Touch*, Event*) {
    if (stillMine(selected_)) selected_->unselected();
    selected_ = nullptr;
  };
  // Attached to this node, whose destructor removes its listeners; the handlers' captured pointer
  // therefore stays valid while they can be called.
  director().eventDispatcher().addEventListenerWithSceneGraphPriority(std::move(listener), this);
}

}  // namespace tk
