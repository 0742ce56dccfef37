/*
 * Moves a decoded surface into a texture in bounded steps. toDecodedFormat() yields the format
 * begin() insists on, each copy() sends the next rows and advances row_, and finish() sends the
 * rest before handing the texture out. A failed copy ends the upload for good, and finish() then
 * gives nullptr.
 */
#include "toolkit/sdl/surface_upload.h"

#include <algorithm>
#include <utility>

#include "toolkit/core/log.h"

namespace tk::sdl {

SDL_Surface* toDecodedFormat(SDL_Surface* surface) {
  if (!surface || surface->format->format == kDecodedFormat) return surface;
  // The same conversion SDL_CreateTextureFromSurface makes, colour key and palette alpha included.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kDecodedFormat, 0);
  // Freed even when the conversion failed, so the caller must go on with the returned pointer
  // alone.
  SDL_FreeSurface(surface);
  return converted;
}

std::unique_ptr<SurfaceUpload> SurfaceUpload::begin(SDL_Renderer* renderer,
                                                    const SDL_Surface* surface,
                                                    const std::shared_ptr<TextureOwner>& owner) {
  // copy() reads the pixels without locking, so a surface that needs a lock is refused.
  if (surface->format->format != kDecodedFormat || SDL_MUSTLOCK(surface)) return nullptr;
  // Every row is copied again before the texture is handed out, so a spare's old pixels never show.
  SDL_Texture* handle = owner->takeSpare(surface->w, surface->h);
  if (!handle)
    handle = SDL_CreateTexture(renderer, kDecodedFormat, SDL_TEXTUREACCESS_STATIC, surface->w,
                               surface->h);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  auto texture = std::make_shared<SdlTexture>(handle, surface->w, surface->h, owner, true);
  return std::unique_ptr<SurfaceUpload>(new SurfaceUpload(surface, std::move(texture)));
}

SurfaceUpload::SurfaceUpload(const SDL_Surface* surface, std::shared_ptr<SdlTexture> texture)
    : surface_(surface), texture_(std::move(texture)) {}

std::size_t SurfaceUpload::copy(std::size_t maxBytes) {
  if (done()) return 0;
  const SDL_Surface* surface = surface_;
  SDL_Texture* handle = texture_->handle();
  const std::size_t rowBytes = std::size_t(surface->w) * SDL_BYTESPERPIXEL(kDecodedFormat);
  // At least one row goes per call, so a tiny budget still makes progress: a row 648 pixels wide
  // is 2592 bytes, so 10000 bytes send 3 rows and 1000 send 1.
  const int rows =
      int(std::clamp<std::size_t>(maxBytes / rowBytes, 1, std::size_t(surface->h - row_)));
  const SDL_Rect part{0, row_, surface->w, rows};
  const auto* pixels =
      static_cast<const Uint8*>(surface->pixels) + std::size_t(row_) * std::size_t(surface->pitch);
  // The handle is null once the renderer is gone; the upload then fails without logging.
  if (!handle || SDL_UpdateTexture(handle, &part, pixels, surface->pitch) != 0) {
    if (handle) tk::log("renderer: cannot copy an image into its texture (%s)", SDL_GetError());
    failed_ = true;
    return 0;
  }
  row_ += rows;
  return std::size_t(rows) * rowBytes;
}

std::shared_ptr<Texture> SurfaceUpload::finish() {
  while (!done()) copy(std::size_t(-1));
  if (failed_) return nullptr;
  return texture_;
}

}  // namespace tk::sdl
