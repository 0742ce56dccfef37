// Decodes each image file once and hands out shared textures by asset name.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "toolkit/renderer.h"

namespace tk {

class TextureCache {
 public:
  // The cache decodes through this renderer; it does not own it. nullptr: every lookup fails.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }

  // The texture of an asset file, decoded on first use. nullptr for a missing or broken file
  // (logged once by the renderer; later calls return nullptr again without decoding).
  std::shared_ptr<Texture> addImage(const std::string& name);

  bool contains(const std::string& name) const;
  // The asset name under which `texture` is cached, or "" when it is not in the cache.
  std::string nameOf(const Texture* texture) const;
  std::size_t count() const { return textures_.size(); }
  std::size_t byteSize() const;

  // Drops every texture that no sprite holds any more.
  void removeUnusedTextures();
  void clear();

 private:
  Renderer* renderer_ = nullptr;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, bool> failed_;
};

}  // namespace tk
