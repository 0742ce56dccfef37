// What a child sees of the running screen: the node drawn on top at a point, the controls
// that show (each drawn on top at its centre), and the screen's look, to tell whether a tap
// changed anything. Shared by the storm and the walk over the screens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/geometry.h"

namespace tk {
class Director;
class Node;
class Scene;
class Texture;
}  // namespace tk

namespace reliability {

struct Control {
  std::string name;  // "play", "home", "level 7", "resume", "next@200", "replay@550", ...
  const tk::Node* node = nullptr;
  tk::Vec2 at;           // its centre, in world points
  bool onPopup = false;  // a popup's button
};

// The node that draws on top at a world point (sprites with an image and labels that show),
// or nullptr.
const tk::Node* topmostAt(const tk::Scene* scene, tk::Vec2 world);

// The running screen's controls whose centres lie on screen, drawn on top there.
std::vector<Control> visibleControls(const tk::Scene* scene);
// Those a child is offered: a popup's buttons while a popup shows, otherwise all of them.
std::vector<Control> offeredControls(const tk::Scene* scene);
// The visible control drawn on top at `world`, if any.
const Control* controlAt(const std::vector<Control>& controls, const tk::Scene* scene,
                         tk::Vec2 world);

// The look of the running screen: the scene and one on its way, and every node's place,
// scale, look and running actions (a popup button by the image it shows, not by which of its
// two equal images is up). Labels' texts are left out.
struct Look {
  struct NodeLook {
    const tk::Node* node;
    bool visible;
    std::uint8_t opacity;
    tk::Vec2 position;
    float scaleX, scaleY;
    const tk::Texture* texture;
    std::size_t actions;
    bool operator==(const NodeLook&) const = default;
  };
  const tk::Scene* running = nullptr;
  const tk::Scene* next = nullptr;
  std::vector<NodeLook> nodes;
  bool operator==(const Look&) const = default;
};
Look lookOfScreen(const tk::Director& director);

}  // namespace reliability
