// A texture held by an SdlRenderer. It may outlive its renderer (a texture cache emptied
// late): then it only forgets its handle, since SDL already freed it with the renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/renderer.h"

struct SDL_Texture;

namespace tk::sdl {

// What a renderer shares with the textures it made.
struct TextureOwner {
  bool alive = true;
  // While a lazy renderer may still replay a recorded frame, released handles wait here.
  bool deferRelease = false;
  std::vector<SDL_Texture*> retired;
  void releaseRetired();
};

class SdlTexture : public Texture {
 public:
  // Takes ownership of `handle`.
  SdlTexture(SDL_Texture* handle, int width, int height, std::shared_ptr<TextureOwner> owner);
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
  std::shared_ptr<TextureOwner> owner_;
};

}  // namespace tk::sdl
