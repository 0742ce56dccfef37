// Drawing the way the desktop runner does, for the frame benchmarks: the toolkit side through
// an immediate-mode renderer, the plain SDL side through a picture of the same kind.
#pragma once

#include <SDL.h>

#include "toolkit/core/director.h"
#include "toolkit/sdl/sdl_renderer.h"
#include "toolkit/testing/harness.h"

// An immediate-mode renderer (only the changed parts redrawn into a kept picture, then shown)
// over the harness's software renderer, in place of the harness's own lazy one. Install it
// before building the scene, so that the scene's textures are made by it.
class ImmediateDrawing {
 public:
  explicit ImmediateDrawing(tk::testing::Harness& harness)
      : harness_(harness),
        renderer_(dynamic_cast<tk::sdl::SdlRenderer&>(harness.renderer()).handle()) {
    harness.director().setRenderer(&renderer_);
  }
  ~ImmediateDrawing() { harness_.director().setRenderer(&harness_.renderer()); }
  ImmediateDrawing(const ImmediateDrawing&) = delete;
  ImmediateDrawing& operator=(const ImmediateDrawing&) = delete;

  tk::sdl::SdlRenderer& renderer() { return renderer_; }
  // The share of the output's pixels drawn for the last frame.
  double redrawnShare() const {
    const tk::Size frame = harness_.frame();
    return double(renderer_.pixelsRedrawn()) / (double(frame.width) * double(frame.height));
  }

 private:
  tk::testing::Harness& harness_;
  tk::sdl::SdlRenderer renderer_;
};

// The plain side's equal of the toolkit's kept picture: each frame is drawn into a render
// target of the output's size and pixel format, then copied to the window, so that both sides
// of a comparison do the same pixel work (SDL's software blitters are faster into that format
// than into the harness's RGBA surface).
class PlainPicture {
 public:
  explicit PlainPicture(SDL_Renderer* renderer) : renderer_(renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    target_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  }
  ~PlainPicture() { SDL_DestroyTexture(target_); }
  PlainPicture(const PlainPicture&) = delete;
  PlainPicture& operator=(const PlainPicture&) = delete;

  void begin() { SDL_SetRenderTarget(renderer_, target_); }
  void show() {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* target_;
};
