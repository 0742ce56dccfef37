#include "toolkit/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "toolkit/files.h"
#include "toolkit/log.h"
#include "toolkit/sdl/font_cache.h"
#include "toolkit/sdl/sdl_texture.h"

namespace tk::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), alive_(std::make_shared<bool>(true)),
      fonts_(std::make_unique<FontCache>()) {
  IMG_Init(IMG_INIT_PNG);
}

SdlRenderer::~SdlRenderer() { *alive_ = false; }

std::shared_ptr<Texture> SdlRenderer::textureFromSurface(SDL_Surface* surface) {
  SDL_Texture* handle = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!handle) return nullptr;
  SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
  return std::make_shared<SdlTexture>(handle, surface->w, surface->h, alive_);
}

std::shared_ptr<Texture> SdlRenderer::loadImage(const std::string& path) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) {
    tk::reportBadAsset(path, IMG_GetError());
    return nullptr;
  }
  auto texture = textureFromSurface(surface);
  if (!texture) tk::reportBadAsset(path, SDL_GetError());
  SDL_FreeSurface(surface);
  return texture;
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
  visible_ = visible;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  pixelsPerPoint_ = visible.height > 0 ? float(height) / visible.height : 1.0f;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& dest, float rotationDegrees,
                              Color4B tint, BlendMode blend) {
  auto* own = dynamic_cast<const SdlTexture*>(&texture);
  if (!own || !own->madeBy(alive_) || tint.a == 0) return;
  SDL_Texture* handle = own->handle();
  const float s = pixelsPerPoint_;
  const float left = std::min(dest.minX(), dest.maxX());
  const float top = std::max(dest.minY(), dest.maxY());
  SDL_FRect target{left * s, (visible_.height - top) * s, std::fabs(dest.size.width) * s,
                   std::fabs(dest.size.height) * s};
  int flip = SDL_FLIP_NONE;
  if (dest.size.width < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (dest.size.height < 0) flip |= SDL_FLIP_VERTICAL;

  SDL_SetTextureColorMod(handle, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(handle, tint.a);
  SDL_SetTextureBlendMode(handle, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  if (rotationDegrees == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, handle, nullptr, &target);
  } else {
    SDL_RenderCopyExF(renderer_, handle, nullptr, &target, rotationDegrees, nullptr,
                      SDL_RendererFlip(flip));
  }
}

void SdlRenderer::fillFrame(Color4B color) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(renderer_, nullptr);
}

void SdlRenderer::endFrame() {
  ++framesDrawn_;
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
