#include "toolkit/sdl/sdl_texture.h"

#include <SDL.h>

namespace tk::sdl {

SdlTexture::SdlTexture(SDL_Texture* handle, int width, int height,
                       std::shared_ptr<const bool> rendererAlive)
    : handle_(handle), width_(width), height_(height), rendererAlive_(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
  if (*rendererAlive_ && handle_) SDL_DestroyTexture(handle_);
}

}  // namespace tk::sdl
