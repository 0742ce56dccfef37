/*
 * Loads images by name and shares them, remembering failed names so they are neither retried nor
 * reported again until clear().
 */
#include "toolkit/texture_cache.h"

#include "toolkit/files.h"

namespace tk {

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  // Having no renderer is not recorded as a failure, so the same name can still load once there is
  // one.
  if (failed_.count(name) || !renderer_) return nullptr;
  std::shared_ptr<Texture> texture = renderer_->loadImage(assetPath(name));
  if (!texture) {
    failed_[name] = true;
    reportBadAsset(name, "image could not be loaded");
    return nullptr;
  }
  textures_[name] = texture;
  return texture;
}

bool TextureCache::contains(const std::string& name) const { return textures_.count(name) != 0; }

std::string TextureCache::nameOf(const Texture* texture) const {
  for (const auto& [name, t] : textures_)
    if (t.get() == texture) return name;
  return {};
}

std::size_t TextureCache::byteSize() const {
  std::size_t total = 0;
  for (const auto& [name, t] : textures_) total += t->byteSize();
  return total;
}

void TextureCache::removeUnusedTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    // A count of 1 means the map holds the last reference.
    if (it->second.use_count() == 1)
      it = textures_.erase(it);
    else
      ++it;
  }
}

void TextureCache::clear() {
  // Textures still held elsewhere live on, but asking for their names again loads new copies.
  textures_.clear();
  failed_.clear();
}

}  // namespace tk
