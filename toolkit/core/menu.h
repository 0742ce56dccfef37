// Image buttons and the menu that makes them tappable.
//
// A menu claims (and swallows) a touch that begins on one of its enabled items' boxes and
// activates that item when the touch ends on it. A menu that is hidden, or scaled to 0 on an
// axis, or under a hidden parent, takes no touches.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/node.h"

namespace tk {

class Sprite;

class MenuItem : public Node {
 public:
  using Callback = std::function<void(Node* sender)>;
  MenuItem(Director& director, Callback callback);
  void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

class MenuItemImage : public MenuItem {
 public:
  // Normal and pressed images are asset names; the item's size is the normal image's.
  static std::unique_ptr<MenuItemImage> create(Director& director, const std::string& normalImage,
                                               const std::string& selectedImage, Callback callback);
  MenuItemImage(Director& director, const std::string& normalImage,
                const std::string& selectedImage, Callback callback);
  void selected() override;
  void unselected() override;
  Sprite* normalImage() const { return normal_; }
  Sprite* selectedImage() const { return pressed_; }

 private:
  Sprite* normal_ = nullptr;
  Sprite* pressed_ = nullptr;
};

class Menu : public Node {
 public:
  // Adopts the items in order, registers the menu's own touch listener.
  static std::unique_ptr<Menu> create(Director& director,
                                      std::vector<std::unique_ptr<MenuItem>> items);
  template <class... I>
  static std::unique_ptr<Menu> create(Director& director, std::unique_ptr<I>... items) {
    std::vector<std::unique_ptr<MenuItem>> list;
    (list.push_back(std::move(items)), ...);
    return create(director, std::move(list));
  }
  explicit Menu(Director& director);
  // The item whose box (in world space) contains the world point, or nullptr.
  MenuItem* itemAt(Vec2 world) const;

 private:
  void registerListener();
  MenuItem* selected_ = nullptr;
};

}  // namespace tk
