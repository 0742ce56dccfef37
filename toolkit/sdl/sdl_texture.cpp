#include "toolkit/sdl/sdl_texture.h"

#include <SDL.h>

#include <atomic>

namespace tk::sdl {
namespace {
std::atomic<std::uint64_t> lastSerial{0};
}  // namespace

void TextureOwner::releaseRetired() {
  for (SDL_Texture* t : retired) SDL_DestroyTexture(t);
  retired.clear();
}

SdlTexture::SdlTexture(SDL_Texture* handle, int width, int height, std::shared_ptr<TextureOwner> owner)
    : handle_(handle), serial_(++lastSerial), width_(width), height_(height), owner_(std::move(owner)) {}

SdlTexture::~SdlTexture() {
  if (!owner_->alive || !handle_) return;
  if (owner_->deferRelease) owner_->retired.push_back(handle_);
  else SDL_DestroyTexture(handle_);
}

}  // namespace tk::sdl
