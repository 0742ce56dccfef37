// A texture held by an SdlRenderer. It may outlive its renderer (a texture cache emptied
// late): then it only forgets its handle, since SDL already freed it with the renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/core/renderer.h"

struct SDL_Texture;

namespace tk::sdl {

// What a renderer shares with the textures it made.
struct TextureOwner {
  // A freed texture of decoded pixels, its SDL handle kept for the next image of its size.
  struct Spare {
    SDL_Texture* handle;
    int width, height;
  };

  bool alive = true;
  // While a lazy renderer may still replay a recorded frame, released handles wait here.
  bool deferRelease = false;
  std::vector<SDL_Texture*> retired;
  // Making a large texture costs a GL driver a millisecond or more, and the game's pictures
  // share a few sizes (every level's, every screen's background): large ones freed are kept
  // within a bound, the smallest making room first, since a larger one costs more to make
  // again. A lazy renderer, which draws for tests that look, keeps none: what it holds is
  // what the game holds.
  std::vector<Spare> spares;
  // Freed handles not kept. Destroying a scene's worth at once costs a GL driver a few
  // milliseconds; a few go each frame.
  std::vector<SDL_Texture*> doomed;

  // Frees a texture's handle, or keeps it as a spare (a static texture of decoded pixels).
  void release(SDL_Texture* handle, int width, int height, bool spare);
  void releaseRetired();
  // A spare of exactly this size, or nullptr.
  SDL_Texture* takeSpare(int width, int height);
  // After a drawn frame: destroys a few doomed handles.
  void endFrame();
  std::size_t spareBytes() const;
  // Destroys every spare and doomed handle (the renderer is going).
  void destroyAll();
};

class SdlTexture : public Texture {
 public:
  // Takes ownership of `handle`. `spareWhenFreed`: a static texture in the decoded-image
  // format, which the next image of its size may take over once this one is freed.
  SdlTexture(SDL_Texture* handle, int width, int height, std::shared_ptr<TextureOwner> owner,
             bool spareWhenFreed = false);
  ~SdlTexture() override;
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  Size size() const override { return {float(width_), float(height_)}; }
  std::size_t byteSize() const override { return std::size_t(width_) * std::size_t(height_) * 4; }

  // Null once the renderer that made it is gone.
  SDL_Texture* handle() const { return owner_->alive ? handle_ : nullptr; }
  bool madeBy(const std::shared_ptr<TextureOwner>& owner) const { return owner == owner_; }
  // Unique to this texture for the life of the process. A freed texture's handle may be
  // handed to the next one made, so frames are compared by serial, not by handle.
  std::uint64_t serial() const { return serial_; }

 private:
  SDL_Texture* handle_;
  std::uint64_t serial_;
  int width_;
  int height_;
  bool spareWhenFreed_;
  std::shared_ptr<TextureOwner> owner_;
};

}  // namespace tk::sdl
