/*
 * Builds full-screen nodes anchored at their bottom-left corner and sized from the director's
 * visible size.
 */
#include "toolkit/core/scene.h"

#include "toolkit/core/director.h"

namespace tk {

std::unique_ptr<Scene> Scene::create(Director& director) {
  return std::make_unique<Scene>(director);
}

std::unique_ptr<Scene> Scene::createWith(Director& director, std::unique_ptr<Node> layer) {
  auto scene = create(director);
  if (layer) scene->addChild(std::move(layer), 0);
  return scene;
}

Scene::Scene(Director& director) : Node(director) {
  setAnchorPoint({0, 0});
  setContentSize(director.visibleSize());
}

Layer::Layer(Director& director) : Node(director) {
  setAnchorPoint({0, 0});
  setContentSize(director.visibleSize());
}

// Takes the visible size afresh, so a layer initialised some time after its construction still
// gets the current one.
bool Layer::init() {
  setContentSize(director().visibleSize());
  return true;
}

}  // namespace tk
