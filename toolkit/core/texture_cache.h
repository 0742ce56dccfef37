// Decodes each image file once and hands out shared textures by asset name.
//
// With a backend that reads image sizes from file headers (Renderer::imageSize), addImage
// answers at once with a texture of the right size and the pixels are decoded later, on
// worker threads (in a browser page, which has none, on the frame loop, a few milliseconds of
// them a frame), only for textures that something still holds when the frame is drawn:
// an image that a scene build replaces straight away is never decoded. Whatever is not
// ready when it is first drawn is waited for (or decoded) then, so every frame shows
// exactly the pixels it would have shown with decoding at once.
//
// A game that knows which images its next scene will ask for can prefetch them: their headers
// are read and their pixels decoded on the workers while the current scene runs (from a little
// after the fade into it), become textures a few at a time in frames that make none for the
// scene, and are kept until that scene's build asks for them or the next prefetch replaces the
// set.
#pragma once

#include <chrono>
#include <cstddef>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/renderer.h"

namespace tk {

class AssetFolder;
class DecodePool;
class DeferredTexture;
struct DecodeLink;

class TextureCache {
 public:
  // Reads the images of `assets`, which must outlive the cache (its director's folder).
  explicit TextureCache(AssetFolder& assets);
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
  // Waits for every started decode and header read, and makes the textures of the images
  // something holds.
  void finishDecodes();
  // Decodes started for images that something holds, not yet made into textures.
  std::size_t decodesRunning() const;
  // How long the drawing thread has waited, in all, for decodes that were not ready when
  // their image was first drawn.
  std::chrono::nanoseconds timeWaitedForDecodes() const;

  // Decodes these images on the worker threads ahead of the scene that will ask for them,
  // once the images that the running scenes hold are textures and the frames of a scene
  // change have passed. Replaces the
  // previous prefetch: what it held and nothing else holds is dropped. A file still on its way
  // (tk::anyAssetArriving) waits in the prefetch until it is there; one that is missing or
  // broken is skipped here and reported when a scene asks for it, as always.
  // Does nothing without header sizes, or with the prefetch switched off.
  void prefetch(const std::vector<std::string>& names);
  // On by default; a host switches it off to measure what it gains.
  void setPrefetching(bool on) { prefetching_ = on; }
  // The names of the current prefetch, sorted: decoding, decoded, asked for since, or waiting
  // for their decode to start.
  std::vector<std::string> prefetched() const;
  // Bytes the prefetch holds for images no scene holds: decoded pixels, and textures (which
  // byteSize counts too).
  std::size_t prefetchedBytes() const;

  bool contains(const std::string& name) const;
  // The asset name under which `texture` is cached, or "" when it is not in the cache.
  std::string nameOf(const Texture* texture) const;
  std::size_t count() const { return textures_.size(); }
  // Bytes of texture memory held by the cached textures (an image not decoded yet holds none).
  std::size_t byteSize() const;

  // Drops every texture that no sprite holds any more (the prefetch counts as holding its own).
  void removeUnusedTextures();
  // Drops every texture and the prefetch (waiting for running decodes first).
  void clear();

 private:
  bool heldBeyondCache(const std::shared_ptr<DeferredTexture>& texture) const;
  void startPrefetch();
  bool headerReady(const std::string& name, const std::string& path);
  void startPrefetchDecodes();
  // The renderer's header size of an image file, read once: the game's files do not change
  // while it runs, and reading one again cost the frame thread its whole file. Waits for the
  // prefetch's read of it when one is running.
  std::optional<Size> headerSize(const std::string& path);

  AssetFolder& assets_;
  Renderer* renderer_ = nullptr;
  std::shared_ptr<DecodeLink> link_;
  std::unique_ptr<DecodePool> pool_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, bool> failed_;
  std::map<std::string, Size> headerSizes_;  // by path, for this renderer
  // The prefetch's header reads running on the workers, by path (taken by headerSize).
  std::map<std::string, std::future<std::optional<Size>>> headerReads_;
  // Images handed out but not decoded yet, in the order they were asked for.
  std::vector<std::weak_ptr<DeferredTexture>> waiting_;
  std::vector<std::weak_ptr<DeferredTexture>> running_;
  // The prefetch: names whose headers are still being read, images read but waiting for
  // their decode to start (in the prefetch's order), and the images it holds.
  std::vector<std::string> prefetchQueue_;
  std::vector<std::weak_ptr<DeferredTexture>> prefetchUnstarted_;
  std::map<std::string, std::shared_ptr<Texture>> prefetched_;
  bool prefetching_ = true;
  int prefetchDelay_ = 0;                     // frames before the prefetch may start
  std::chrono::nanoseconds waitedBefore_{0};  // by the images of earlier renderers
};

}  // namespace tk
