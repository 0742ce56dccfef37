#include "toolkit/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/files.h"
#include "toolkit/log.h"
#include "toolkit/sdl/font_cache.h"
#include "toolkit/sdl/sdl_texture.h"

namespace tk::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Mode mode)
    : renderer_(renderer), mode_(mode), owner_(std::make_shared<TextureOwner>()),
      fonts_(std::make_unique<FontCache>()) {
  owner_->deferRelease = mode == Mode::Lazy;
  IMG_Init(IMG_INIT_PNG);
}

SdlRenderer::~SdlRenderer() {
  owner_->releaseRetired();
  owner_->alive = false;
}

std::shared_ptr<Texture> SdlRenderer::textureFromSurface(SDL_Surface* surface) {
  SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(handle, surface->w, surface->h, owner_);
}

std::shared_ptr<Texture> SdlRenderer::loadImage(const std::string& path) {
  // Every image the game names is a PNG. Reading only PNG keeps a damaged file that happens
  // to look like another format away from that format's decoder (SDL_image 2.6's XCF reader
  // writes through a null pointer when an allocation fails; its GIF reader allocates
  // whatever canvas the header claims).
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  SDL_Surface* surface = file ? IMG_LoadPNG_RW(file) : nullptr;
  if (file) SDL_RWclose(file);
  if (!surface) {
    tk::reportBadAsset(path, IMG_GetError());
    return nullptr;
  }
  auto texture = textureFromSurface(surface);
  if (!texture) tk::reportBadAsset(path, SDL_GetError());
  SDL_FreeSurface(surface);
  return texture;
}

namespace {

// An image decoded by SDL_image on a worker thread, waiting to become a texture.
struct DecodedSurface : DecodedImage {
  explicit DecodedSurface(SDL_Surface* s) : surface(s) {}
  ~DecodedSurface() override { SDL_FreeSurface(surface); }
  SDL_Surface* surface;
};

std::uint32_t bigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Whether the chunks after the header run on whole to the closing IEND chunk (a cut-off
// file does not), without reading their contents.
bool chunksComplete(SDL_RWops* file) {
  const Sint64 size = SDL_RWsize(file);
  Sint64 at = 8;  // after the signature
  unsigned char chunk[8];
  while (at + 12 <= size) {
    if (SDL_RWseek(file, at, RW_SEEK_SET) != at || SDL_RWread(file, chunk, 1, 8) != 8) return false;
    const Sint64 next = at + 12 + Sint64(bigEndian32(chunk));
    if (SDL_memcmp(chunk + 4, "IEND", 4) == 0) return next <= size;
    at = next;
  }
  return false;
}

}  // namespace

std::optional<Size> SdlRenderer::imageSize(const std::string& path) {
  // A PNG starts with its signature and then the IHDR chunk: length, type, width, height.
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char head[24];
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return std::nullopt;
  bool ok = SDL_RWread(file, head, 1, sizeof head) == sizeof head &&
            SDL_memcmp(head, kSignature, sizeof kSignature) == 0 && SDL_memcmp(head + 12, "IHDR", 4) == 0;
  const std::uint32_t width = ok ? bigEndian32(head + 16) : 0, height = ok ? bigEndian32(head + 20) : 0;
  ok = ok && width > 0 && height > 0 && width <= 16384 && height <= 16384 && chunksComplete(file);
  SDL_RWclose(file);
  // Anything else takes the usual way through loadImage, which reports it.
  if (!ok) return std::nullopt;
  return Size{float(width), float(height)};
}

std::unique_ptr<DecodedImage> SdlRenderer::decodeImage(const std::string& path) {
  // Only files that imageSize found to be PNGs come here; SDL_image's PNG loader keeps no
  // shared state once IMG_Init has run (in the constructor), so worker threads may share it.
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  SDL_Surface* surface = IMG_LoadPNG_RW(file);
  SDL_RWclose(file);
  if (!surface) return nullptr;
  return std::make_unique<DecodedSurface>(surface);
}

std::shared_ptr<Texture> SdlRenderer::textureFromImage(const DecodedImage& image) {
  auto* decoded = dynamic_cast<const DecodedSurface*>(&image);
  return decoded ? textureFromSurface(decoded->surface) : nullptr;
}

std::shared_ptr<Texture> SdlRenderer::renderText(const std::string& text, const std::string& fontPath,
                                                 float pointSize, Color3B color) {
  if (text.empty()) return nullptr;
  int size = std::max(1, int(std::lround(pointSize)));
  TTF_Font* font = fonts_->font(fontPath, size);
  if (!font) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
  if (!surface) {
    tk::log("text: cannot render \"%s\" with %s (%s)", text.c_str(), fontPath.c_str(), TTF_GetError());
    return nullptr;
  }
  auto texture = textureFromSurface(surface);
  SDL_FreeSurface(surface);
  return texture;
}

void SdlRenderer::beginFrame(Size visible) {
  skipping_ = skipFrame_ && capturePath_.empty() && skipFrame_();
  if (skipping_) return;
  visible_ = visible;
  if (mode_ == Mode::Lazy) {
    // The previous recording is dropped unseen, and with it the last use of retired handles.
    recorded_.clear();
    owner_->releaseRetired();
    return;
  }
  clear();
}

void SdlRenderer::clear() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  pixelsPerPoint_ = visible_.height > 0 ? float(height) / visible_.height : 1.0f;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& dest, float rotationDegrees,
                              Color4B tint, BlendMode blend) {
  auto* own = dynamic_cast<const SdlTexture*>(&texture);
  if (!own || !own->madeBy(owner_) || !own->handle() || tint.a == 0) return;
  if (skipping_) return;
  const Command command{own->handle(), dest, rotationDegrees, tint, blend};
  if (mode_ == Mode::Lazy) recorded_.push_back(command);
  else draw(command);
}

void SdlRenderer::fillFrame(Color4B color) {
  if (skipping_) return;
  const Command command{nullptr, {}, 0, color, BlendMode::Alpha};
  if (mode_ == Mode::Lazy) recorded_.push_back(command);
  else draw(command);
}

void SdlRenderer::draw(const Command& c) {
  if (!c.texture) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
    SDL_RenderFillRect(renderer_, nullptr);
    return;
  }
  const float s = pixelsPerPoint_;
  const Rect& dest = c.dest;
  const float left = std::min(dest.minX(), dest.maxX());
  const float top = std::max(dest.minY(), dest.maxY());
  SDL_FRect target{left * s, (visible_.height - top) * s, std::fabs(dest.size.width) * s,
                   std::fabs(dest.size.height) * s};
  int flip = SDL_FLIP_NONE;
  if (dest.size.width < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (dest.size.height < 0) flip |= SDL_FLIP_VERTICAL;

  SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
  SDL_SetTextureAlphaMod(c.texture, c.tint.a);
  SDL_SetTextureBlendMode(c.texture, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  if (c.rotation == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, c.texture, nullptr, &target);
  } else {
    SDL_RenderCopyExF(renderer_, c.texture, nullptr, &target, c.rotation, nullptr, SDL_RendererFlip(flip));
  }
}

void SdlRenderer::endFrame() {
  if (skipping_) return;
  ++framesDrawn_;
  if (mode_ == Mode::Lazy) {
    recordedShown_ = false;
    return;
  }
  present();
}

void SdlRenderer::flush() {
  if (mode_ != Mode::Lazy || recordedShown_) return;
  recordedShown_ = true;
  clear();
  for (const Command& c : recorded_) draw(c);
  present();
}

void SdlRenderer::present() {
  if (!capturePath_.empty()) {
    captureWritten_ = saveRendererPixels(renderer_, capturePath_);
    capturePath_.clear();
  }
  SDL_RenderPresent(renderer_);
}

namespace {

// A window's back buffer may carry any alpha; a screenshot shows what the screen shows.
bool opaque(SDL_Surface* rgba) {
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = 255;
  }
  return true;
}

}  // namespace

bool saveRendererPixels(SDL_Renderer* renderer, const std::string& pngPath) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                         shot->pitch) == 0 &&
            opaque(shot) && IMG_SavePNG(shot, pngPath.c_str()) == 0;
  if (!ok) tk::log("screenshot: cannot write %s (%s)", pngPath.c_str(), SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace tk::sdl
