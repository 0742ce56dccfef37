// A texture held by an SdlRenderer. It may outlive its renderer (a texture cache emptied
// late): then it only forgets its handle, since SDL already freed it with the renderer.
#pragma once

#include <memory>

#include "toolkit/renderer.h"

struct SDL_Texture;

namespace tk::sdl {

class SdlTexture : public Texture {
 public:
  // Takes ownership of `handle`; `rendererAlive` turns false when its renderer is destroyed.
  SdlTexture(SDL_Texture* handle, int width, int height, std::shared_ptr<const bool> rendererAlive);
  ~SdlTexture() override;
  SdlTexture(const SdlTexture&) = delete;
  SdlTexture& operator=(const SdlTexture&) = delete;

  Size size() const override { return {float(width_), float(height_)}; }
  std::size_t byteSize() const override { return std::size_t(width_) * std::size_t(height_) * 4; }

  // Null once the renderer that made it is gone.
  SDL_Texture* handle() const { return *rendererAlive_ ? handle_ : nullptr; }
  // Whether `alive` is the token of the renderer that made this texture.
  bool madeBy(const std::shared_ptr<const bool>& alive) const { return alive == rendererAlive_; }

 private:
  SDL_Texture* handle_;
  int width_;
  int height_;
  std::shared_ptr<const bool> rendererAlive_;
};

}  // namespace tk::sdl
