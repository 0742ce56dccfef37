// Decoded pixels on their way into a texture: a surface decoded on a worker thread, already
// in the format its texture takes, and the copy of such a surface into its texture a few
// rows at a time.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>

#include "toolkit/core/renderer.h"
#include "toolkit/sdl/sdl_texture.h"

namespace tk::sdl {

// The format decoded images are kept in, which every SDL renderer takes as it is.
constexpr Uint32 kDecodedFormat = SDL_PIXELFORMAT_ARGB8888;

// An image decoded by SDL_image on a worker thread, waiting to become a texture.
struct DecodedSurface : DecodedImage {
  explicit DecodedSurface(SDL_Surface* s) : surface(s) {}
  ~DecodedSurface() override { SDL_FreeSurface(surface); }
  DecodedSurface(const DecodedSurface&) = delete;
  DecodedSurface& operator=(const DecodedSurface&) = delete;
  SDL_Surface* surface;
};

// Converts a decoded surface to kDecodedFormat (off the drawing thread, where the copy into
// the texture then costs nothing more). Takes the surface; nullptr when SDL cannot convert it.
SDL_Surface* toDecodedFormat(SDL_Surface* surface);

// Copies a surface in kDecodedFormat into a texture of its size, rows at a time. The surface
// must outlive the upload.
class SurfaceUpload : public TextureUpload {
 public:
  // nullptr when the surface is in another format or SDL refuses the texture.
  static std::unique_ptr<SurfaceUpload> begin(SDL_Renderer* renderer, const SDL_Surface* surface,
                                              const std::shared_ptr<TextureOwner>& owner);

  std::size_t copy(std::size_t maxBytes) override;
  bool done() const override { return failed_ || row_ >= surface_->h; }
  std::shared_ptr<Texture> finish() override;

 private:
  SurfaceUpload(const SDL_Surface* surface, std::shared_ptr<SdlTexture> texture);

  const SDL_Surface* surface_;
  std::shared_ptr<SdlTexture> texture_;
  int row_ = 0;  // the first row not copied yet
  bool failed_ = false;
};

}  // namespace tk::sdl
