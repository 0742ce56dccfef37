#include "toolkit/core/scene.h"

#include "toolkit/core/director.h"

namespace tk {

std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

std::unique_ptr<Scene> Scene::createWith(std::unique_ptr<Node> layer) {
  auto scene = create();
  if (layer) scene->addChild(std::move(layer), 0);
  return scene;
}

Scene::Scene() {
  setAnchorPoint({0, 0});
  setContentSize(director().visibleSize());
}

Layer::Layer() {
  setAnchorPoint({0, 0});
  setContentSize(director().visibleSize());
}

bool Layer::init() {
  setContentSize(director().visibleSize());
  return true;
}

}  // namespace tk
