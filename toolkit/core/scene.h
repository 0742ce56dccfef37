// Scenes and layers: full-screen nodes whose content size is the visible size and whose
// position is their bottom-left corner. A screen of the game is a Layer subclass in a
// Scene of its own.
#pragma once

#include <memory>

#include "toolkit/core/node.h"

namespace tk {

class Scene : public Node {
 public:
  static std::unique_ptr<Scene> create(Director& director);
  // A new scene holding `layer` as its only child (z-order 0); an empty scene for nullptr.
  static std::unique_ptr<Scene> createWith(Director& director, std::unique_ptr<Node> layer);
  explicit Scene(Director& director);
};

class Layer : public Node {
 public:
  explicit Layer(Director& director);
  // The base initialisation: sizes the layer to the visible area. Returns true.
  virtual bool init();
};

// Allocates a zero-initialised layer of type T and builds it with init(); nullptr (the
// half-built layer destroyed) when the build fails.
template <class T>
std::unique_ptr<T> createLayer(Director& director) {
  auto layer = std::make_unique<T>(director);
  if (!layer->init()) return nullptr;
  return layer;
}

}  // namespace tk
