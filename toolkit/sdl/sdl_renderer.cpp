#include "toolkit/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "toolkit/files.h"
#include "toolkit/log.h"
#include "toolkit/sdl/font_cache.h"
#include "toolkit/sdl/png_check.h"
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

namespace {

// A file's whole contents, read through SDL so that packaged assets read the same way.
std::optional<std::vector<unsigned char>> readFile(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return std::nullopt;
  const Sint64 size = SDL_RWsize(file);
  std::optional<std::vector<unsigned char>> bytes;
  // The decoder reads from memory, which SDL sizes with an int.
  if (size < 0 || size > INT_MAX) {
    SDL_SetError("the file's size cannot be read or is too large");
  } else {
    bytes.emplace(std::size_t(size));
    if (SDL_RWread(file, bytes->data(), 1, bytes->size()) != bytes->size()) {
      SDL_SetError("the file cannot be read");
      bytes.reset();
    }
  }
  SDL_RWclose(file);
  return bytes;
}

// The file's bytes when checkPng finds them sound; otherwise nullopt and `why` says what is
// wrong.
std::optional<std::vector<unsigned char>> readSoundPng(const std::string& path, std::string& why) {
  std::optional<std::vector<unsigned char>> bytes = readFile(path);
  if (!bytes) {
    why = SDL_GetError();
    return std::nullopt;
  }
  PngCheck check = checkPng(*bytes);
  if (!check.sound()) {
    why = std::move(check.problem);
    return std::nullopt;
  }
  return bytes;
}

// Decodes bytes that checkPng found sound. SDL_image's PNG loader keeps no shared state
// once IMG_Init has run (in the constructor), so worker threads may call this at once.
SDL_Surface* decodePng(const std::vector<unsigned char>& bytes) {
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!memory) return nullptr;
  SDL_Surface* surface = IMG_LoadPNG_RW(memory);
  SDL_RWclose(memory);
  return surface;
}

// An image decoded by SDL_image on a worker thread, waiting to become a texture.
struct DecodedSurface : DecodedImage {
  explicit DecodedSurface(SDL_Surface* s) : surface(s) {}
  ~DecodedSurface() override { SDL_FreeSurface(surface); }
  SDL_Surface* surface;
};

}  // namespace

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
  // whatever canvas the header claims), and only a PNG that checkPng finds sound reaches
  // libpng.
  std::string why;
  const std::optional<std::vector<unsigned char>> bytes = readSoundPng(path, why);
  SDL_Surface* surface = bytes ? decodePng(*bytes) : nullptr;
  if (!surface) {
    tk::reportBadAsset(path, bytes ? IMG_GetError() : why);
    return nullptr;
  }
  auto texture = textureFromSurface(surface);
  if (!texture) tk::reportBadAsset(path, SDL_GetError());
  SDL_FreeSurface(surface);
  return texture;
}

std::optional<Size> SdlRenderer::imageSize(const std::string& path) {
  // The whole file is checked here, so that a damaged one takes the usual way through
  // loadImage, which reports it; the size is the header's.
  std::optional<std::vector<unsigned char>> bytes = readFile(path);
  if (!bytes) return std::nullopt;
  const PngCheck check = checkPng(*bytes);
  if (!check.sound()) return std::nullopt;
  return Size{float(check.width), float(check.height)};
}

std::unique_ptr<DecodedImage> SdlRenderer::decodeImage(const std::string& path) {
  // Only files that imageSize found sound come here, but the file is read afresh and
  // checked again before the decoder sees it.
  std::string why;
  const std::optional<std::vector<unsigned char>> bytes = readSoundPng(path, why);
  SDL_Surface* surface = bytes ? decodePng(*bytes) : nullptr;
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
