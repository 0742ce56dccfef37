// Decodes each image file once and hands out shared textures by asset name.
//
// With a backend that reads image sizes from file headers (Renderer::imageSize), addImage
// answers at once with a texture of the right size and the pixels are decoded later, on
// worker threads, only for textures that something still holds when the frame is drawn:
// an image that a scene build replaces straight away is never decoded. Whatever is not
// ready when it is first drawn is waited for (or decoded) then, so every frame shows
// exactly the pixels it would have shown with decoding at once.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/renderer.h"

namespace tk {

class DecodePool;
class DeferredTexture;
struct DecodeLink;

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The cache decodes through this renderer; it does not own it. nullptr: every lookup fails.
  // Waits for decodes still running for the previous renderer.
  void setRenderer(Renderer* renderer);

  // The texture of an asset file (its size known at once). nullptr for a missing file or
  // one whose header is broken (logged once; later calls return nullptr again without
  // reading it). A file whose header is sound but whose pixels are broken is logged when
  // its decode fails and then draws nothing.
  std::shared_ptr<Texture> addImage(const std::string& name);

  // Starts decoding every image that something holds and that is not decoded yet, and makes
  // the textures of decodes that have finished. The director calls it every frame before
  // drawing.
  void decodeAhead();
  // Waits for every started decode and makes its texture.
  void finishDecodes();
  // Decodes started and not yet made into textures.
  std::size_t decodesRunning() const;

  bool contains(const std::string& name) const;
  // The asset name under which `texture` is cached, or "" when it is not in the cache.
  std::string nameOf(const Texture* texture) const;
  std::size_t count() const { return textures_.size(); }
  // Bytes of texture memory held by the cached textures (an image not decoded yet holds none).
  std::size_t byteSize() const;

  // Drops every texture that no sprite holds any more.
  void removeUnusedTextures();
  // Drops every texture (waiting for running decodes first).
  void clear();

 private:
  Renderer* renderer_ = nullptr;
  std::shared_ptr<DecodeLink> link_;
  std::unique_ptr<DecodePool> pool_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, bool> failed_;
  // Images handed out but not decoded yet, in the order they were asked for.
  std::vector<std::weak_ptr<DeferredTexture>> waiting_;
  std::vector<std::weak_ptr<DeferredTexture>> running_;
};

}  // namespace tk
