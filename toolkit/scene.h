// Scenes and layers: full-screen nodes whose content size is the visible size and whose
// position is their bottom-left corner. A screen of the game is a Layer subclass in a
// Scene of its own.
#pragma once

#include <memory>

#include "toolkit/node.h"

namespace tk {

class Scene : public Node {
 public:
  static std::unique_ptr<Scene> create();
  Scene();
};

class Layer : public Node {
 public:
  Layer();
  // The base initialisation: sizes the layer to the visible area. Returns true.
  virtual bool init();
};

}  // namespace tk
