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

#include "toolkit/core/log.h"
#include "toolkit/sdl/background_priority.h"
#include "toolkit/sdl/font_cache.h"
#include "toolkit/sdl/gl_sub_present.h"
#include "toolkit/sdl/png_check.h"
#include "toolkit/sdl/sdl_texture.h"
#include "toolkit/sdl/surface_upload.h"
#include "toolkit/sdl/window_fit.h"
#ifdef __EMSCRIPTEN__
#include "toolkit/sdl/web_framebuffer_checks.h"
#include "toolkit/sdl/web_kept_canvas.h"
#endif

namespace tk::sdl {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Mode mode, SDL_Surface* output)
    : renderer_(renderer),
      mode_(mode),
      owner_(std::make_shared<TextureOwner>()),
      fonts_(std::make_unique<FontCache>(
          [this](const std::string& path, const std::string& why) { reportBadAsset(path, why); })),
      output_(output) {
  owner_->deferRelease = mode == Mode::Lazy;
  SDL_RendererInfo info{};
  clipsExactly_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_strcmp(info.name, "software") != 0;
  setVeils(output_ ? Veils::DarkenedPixels : clipsExactly_ ? Veils::DarkenedDraws : Veils::Blended);
  IMG_Init(IMG_INIT_PNG);
  if (mode == Mode::Immediate) subPresent_ = GlSubPresent::forRenderer(renderer_);
#ifdef __EMSCRIPTEN__
  if (info.name && SDL_strcmp(info.name, "opengles2") == 0) rememberCompleteFramebuffers();
  windowKeepsPicture_ = mode == Mode::Immediate && canvasKeepsDrawingBuffer(renderer_);
  if (windowKeepsPicture_)
    tk::log("renderer: the canvas keeps its pixels; frames copy only their changes");
#endif
}

SdlRenderer::~SdlRenderer() {
  owner_->releaseRetired();
  owner_->destroyAll();
  owner_->alive = false;
}

namespace {

// A file's whole contents into `bytes`, read through SDL so that packaged assets read the
// same way. False, with SDL's error set, when it cannot be read.
bool readFile(const std::string& path, std::vector<unsigned char>& bytes) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return false;
  const Sint64 size = SDL_RWsize(file);
  bool read = false;
  // The decoder reads from memory, which SDL sizes with an int.
  if (size < 0 || size > INT_MAX) {
    SDL_SetError("the file's size cannot be read or is too large");
  } else {
    bytes.resize(std::size_t(size));
    read = SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    if (!read) SDL_SetError("the file cannot be read");
  }
  SDL_RWclose(file);
  return read;
}

// The file's bytes when checkPng finds them sound; otherwise nullopt and `why` says what is
// wrong.
std::optional<std::vector<unsigned char>> readSoundPng(const std::string& path, std::string& why) {
  std::optional<std::vector<unsigned char>> bytes(std::in_place);
  if (!readFile(path, *bytes)) {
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
    reportBadAsset(path, bytes ? IMG_GetError() : why);
    return nullptr;
  }
  auto texture = textureFromSurface(surface);
  if (!texture) reportBadAsset(path, SDL_GetError());
  SDL_FreeSurface(surface);
  return texture;
}

std::optional<Size> SdlRenderer::imageSize(const std::string& path) {
  // The whole file is checked here, so that a damaged one takes the usual way through
  // loadImage, which reports it; the size is the header's. Workers call it too: nothing here
  // is shared.
  std::vector<unsigned char> bytes;
  if (!readFile(path, bytes)) return std::nullopt;
  const PngCheck check = checkPng(bytes);
  if (!check.sound()) return std::nullopt;
  return Size{float(check.width), float(check.height)};
}

// SDL keeps a thread's error text in storage that only its own threads give back when they end;
// a worker whose read of a missing file set one would leave it behind.
static void releaseSdlThreadState() { SDL_TLSCleanup(); }

Renderer::DecodeThreadHooks SdlRenderer::decodeThreadHooks() const {
  return {&runInBackground, &releaseSdlThreadState};
}

std::unique_ptr<DecodedImage> SdlRenderer::decodeImage(const std::string& path) {
  // Only files that imageSize found sound come here, but the file is read afresh and
  // checked again before the decoder sees it.
  std::string why;
  const std::optional<std::vector<unsigned char>> bytes = readSoundPng(path, why);
  SDL_Surface* surface = toDecodedFormat(bytes ? decodePng(*bytes) : nullptr);
  if (!surface) return nullptr;
  return std::make_unique<DecodedSurface>(surface);
}

std::shared_ptr<Texture> SdlRenderer::textureFromImage(const DecodedImage& image) {
  auto* decoded = dynamic_cast<const DecodedSurface*>(&image);
  if (!decoded) return nullptr;
  // Through an upload, which may take over a spare texture of this size.
  if (auto upload = SurfaceUpload::begin(renderer_, decoded->surface, owner_))
    return upload->finish();
  return textureFromSurface(decoded->surface);
}

std::unique_ptr<TextureUpload> SdlRenderer::uploadImage(const DecodedImage& image) {
  if (auto* decoded = dynamic_cast<const DecodedSurface*>(&image)) {
    if (auto upload = SurfaceUpload::begin(renderer_, decoded->surface, owner_)) return upload;
  }
  // Made whole, the way any surface is.
  return Renderer::uploadImage(image);
}

namespace {

int fontSize(float pointSize) { return std::max(1, int(std::lround(pointSize))); }

}  // namespace

// SDL_ttf keeps each glyph it has rendered with its font, so rendering the characters once
// leaves their glyphs there for the text to come.
void SdlRenderer::prepareText(const std::string& characters, const std::string& fontPath,
                              float pointSize) {
  if (characters.empty()) return;
  TTF_Font* font = fonts_->font(fontPath, fontSize(pointSize));
  if (!font) return;
  SDL_FreeSurface(TTF_RenderUTF8_Blended(font, characters.c_str(), SDL_Color{255, 255, 255, 255}));
}

std::shared_ptr<Texture> SdlRenderer::renderText(const std::string& text,
                                                 const std::string& fontPath, float pointSize,
                                                 Color3B color) {
  if (text.empty()) return nullptr;
  TTF_Font* font = fonts_->font(fontPath, fontSize(pointSize));
  if (!font) return nullptr;
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255});
  if (!surface) {
    tk::log("text: cannot render \"%s\" with %s (%s)", text.c_str(), fontPath.c_str(),
            TTF_GetError());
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
  // Lazy: the previous recording is dropped unseen, and with it the last use of retired handles.
  recorded_.clear();
  if (mode_ == Mode::Lazy) owner_->releaseRetired();
}

SDL_Point SdlRenderer::beginDrawing() {
  SDL_Point output{0, 0};
  SDL_GetRendererOutputSize(renderer_, &output.x, &output.y);
  picture_ = frameShape_ ? fitFrame(*frameShape_, output) : SDL_Rect{0, 0, output.x, output.y};
  pixelsPerPoint_ =
      visible_.height > 0 && picture_.h > 0 ? float(picture_.h) / visible_.height : 1.0f;
  return output;
}

PixelMapping SdlRenderer::mapping() const {
  return {pixelsPerPoint_, visible_.height, {picture_.x, picture_.y}};
}

// Whatever a whole frame drew beside the picture is covered again.
void SdlRenderer::clearBars(SDL_Point output) {
  const SDL_Rect& p = picture_;
  const SDL_Rect bars[] = {{0, 0, output.x, p.y},
                           {0, p.y + p.h, output.x, output.y - p.y - p.h},
                           {0, p.y, p.x, p.h},
                           {p.x + p.w, p.y, output.x - p.x - p.w, p.h}};
  std::vector<SDL_Rect> shown;
  for (const SDL_Rect& bar : bars)
    if (!SDL_RectEmpty(&bar)) shown.push_back(bar);
  if (!shown.empty()) clearParts(shown);
}

void SdlRenderer::drawTexture(const Texture& texture, const Rect& dest, float rotationDegrees,
                              Color4B tint, BlendMode blend) {
  auto* own = dynamic_cast<const SdlTexture*>(&texture);
  if (!own || !own->madeBy(owner_) || !own->handle() || tint.a == 0) return;
  record({.serial = own->serial(),
          .texture = own->handle(),
          .dest = dest,
          .rotation = rotationDegrees,
          .tint = tint,
          .blend = blend});
}

namespace {

// A veil that only darkens what lies beneath.
bool isBlack(Color4B c) { return c.r == 0 && c.g == 0 && c.b == 0; }

}  // namespace

void SdlRenderer::fillFrame(Color4B color) {
  if (skipping_ || color.a == 0) return;
  const bool black = isBlack(color);
  if (black && color.a == 255) {
    recorded_.clear();  // nothing beneath shows: the cleared frame is black
    return;
  }
  // Black over what is drawn so far is that picture darkened. Alpha blending is linear in
  // both colours, so darkening each draw gives the same pixels (within rounding) without
  // blending a frame's worth of pixels once more, the cost of a fade's every frame. Additive
  // blending saturates, and a veil over it is blended as drawn.
  const auto additive = [](const DrawCommand& c) { return c.blend == BlendMode::Additive; };
  if (black && veils_ == Veils::DarkenedDraws &&
      std::none_of(recorded_.begin(), recorded_.end(), additive)) {
    const unsigned keep = 255u - color.a;
    const auto darken = [keep](std::uint8_t c) { return std::uint8_t((c * keep + 127) / 255); };
    for (DrawCommand& c : recorded_)
      c.tint = {darken(c.tint.r), darken(c.tint.g), darken(c.tint.b), c.tint.a};
    return;
  }
  DrawCommand fill;
  fill.tint = color;
  record(fill);
}

void SdlRenderer::setVeils(Veils veils) {
  const bool ownPixels = output_ && output_->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(output_);
  veils_ = veils == Veils::DarkenedPixels && !ownPixels ? Veils::Blended : veils;
}

bool SdlRenderer::settling() const { return subPresent_ && subPresent_->settling(); }

std::size_t SdlRenderer::spareTextureBytes() const { return owner_->spareBytes(); }

void SdlRenderer::record(const DrawCommand& command) {
  if (!skipping_) recorded_.push_back(command);
}

void SdlRenderer::draw(const DrawCommand& c) {
  if (c.isFill()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
    SDL_RenderFillRect(renderer_, &picture_);
    return;
  }
  const SDL_FRect target = mapping().toPixels(c.dest);
  int flip = SDL_FLIP_NONE;
  if (c.dest.size.width < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (c.dest.size.height < 0) flip |= SDL_FLIP_VERTICAL;

  SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
  SDL_SetTextureAlphaMod(c.texture, c.tint.a);
  SDL_SetTextureBlendMode(c.texture,
                          c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  if (c.rotation == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, c.texture, nullptr, &target);
  } else {
    SDL_RenderCopyExF(renderer_, c.texture, nullptr, &target, c.rotation, nullptr,
                      SDL_RendererFlip(flip));
  }
}

void SdlRenderer::endFrame() {
  if (skipping_) return;
  ++framesDrawn_;
  owner_->endFrame();
  if (mode_ == Mode::Lazy) {
    recordedShown_ = false;
    return;
  }
  drawChanges();
}

void SdlRenderer::flush() {
  if (mode_ != Mode::Lazy || recordedShown_) return;
  recordedShown_ = true;
  drawWholeToWindow(beginDrawing());
}

namespace {

// Blending black at `alpha` over every pixel: each colour times (255 - alpha) / 255, and
// alpha as SDL blends it, alpha + a * (255 - alpha) / 255. Written as byte arithmetic the
// compiler turns into vector code.
void darkenPixels(SDL_Surface* surface, std::uint8_t alpha) {
  const unsigned keep = 255u - alpha;
  const SDL_PixelFormat& format = *surface->format;
  const int alphaByte = format.Amask == 0                 ? -1
                        : SDL_BYTEORDER == SDL_LIL_ENDIAN ? format.Ashift / 8
                                                          : 3 - format.Ashift / 8;
  const std::size_t rowBytes = std::size_t(surface->w) * 4;
  for (int y = 0; y < surface->h; ++y) {
    std::uint8_t* row =
        static_cast<std::uint8_t*>(surface->pixels) + std::size_t(y) * std::size_t(surface->pitch);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const std::uint16_t x = std::uint16_t(row[i] * keep);
      row[i] = std::uint8_t((x + 1 + (x >> 8)) >> 8);  // x / 255 for every x up to 255 * 255
    }
    if (alphaByte >= 0) {
      for (std::size_t i = std::size_t(alphaByte); i < rowBytes; i += 4)
        row[i] = std::uint8_t(row[i] + alpha);
    }
  }
}

}  // namespace

void SdlRenderer::drawWholeToWindow(SDL_Point output) {
  windowShowsTarget_ = false;
  clearParts({});
  for (const DrawCommand& c : recorded_) {
    if (c.isFill() && veils_ == Veils::DarkenedPixels && isBlack(c.tint)) {
      SDL_RenderFlush(
          renderer_);  // what lies beneath, in the surface's pixels (the bars stay black)
      darkenPixels(output_, c.tint.a);
    } else {
      draw(c);
    }
  }
  clearBars(output);
  present();
}

void SdlRenderer::drawChanges() {
  const SDL_Point output = beginDrawing();
  const std::size_t wholeArea = std::size_t(output.x) * std::size_t(output.y);
  const PixelMapping mapping = this->mapping();
  if (!subPresent_ && !fitTarget(target_, output)) {
    drawWholeToWindow(output);
    pixelsRedrawn_ = wholeArea;
    return;
  }
  for (DrawCommand& c : recorded_) c.bounds = boundsIn(c, mapping, picture_);
  Damage damage;
  const bool keptPicture = !subPresent_ || subPresent_->beginFrame(output);
  damage.whole = fullRedraw_ || !capturePath_.empty() || mapping != shownMapping_ ||
                 output.x != shownOutput_.x || output.y != shownOutput_.y || !keptPicture;
  if (!damage.whole) damage = frameDamage(shown_, recorded_, picture_);
  pixelsRedrawn_ = 0;
  if (damage.none()) return;

  if (subPresent_) {
    showParts(damage, output);
  } else if (redraw(damage, output)) {
    SDL_SetRenderTarget(renderer_, nullptr);
    showTarget(damage, output);
    present();
  } else {
    // The target cannot be drawn into any more: this frame goes straight to the window,
    // and the next one makes new targets.
    tk::log("renderer: the render target failed (%s); drawing the frame whole", SDL_GetError());
    SDL_SetRenderTarget(renderer_, nullptr);
    target_.reset();
    scratch_.reset();
    shown_.clear();
    drawWholeToWindow(output);
    pixelsRedrawn_ = wholeArea;
    return;
  }
  if (!damage.whole) ++framesDrawnInParts_;
  pixelsRedrawn_ = damage.whole ? wholeArea : 0;
  for (const SDL_Rect& part : damage.rects)
    pixelsRedrawn_ += std::size_t(part.w) * std::size_t(part.h);
  shown_.swap(recorded_);
  shownMapping_ = mapping;
  shownOutput_ = output;
  fullRedraw_ = false;
}

bool SdlRenderer::holdsOutput(const TargetPtr& target, SDL_Point output) {
  int w = 0, h = 0;
  return target && SDL_QueryTexture(target.get(), nullptr, nullptr, &w, &h) == 0 && w >= output.x &&
         h >= output.y;
}

bool SdlRenderer::fitTarget(TargetPtr& target, SDL_Point output) {
  if (targetsUnsupported_ || output.x <= 0 || output.y <= 0) return false;
  if (holdsOutput(target, output)) return true;
  target = makeTarget(output);
  if (!target) {
    tk::log("renderer: no render target (%s); every frame is drawn whole", SDL_GetError());
    targetsUnsupported_ = true;
    return false;
  }
  fullRedraw_ = true;
  return true;
}

SdlRenderer::TargetPtr SdlRenderer::makeTarget(SDL_Point output) {
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  // SDL 2.26's GL renderer under Mesa keeps megabytes of every target of a new size for good,
  // so targets never shrink and a frame draws into their top left part. The first output gives
  // them its own size; a larger one after it gives them the whole screen at once (or more), so
  // that a window resized step by step makes new targets once, not at every step.
  SDL_Point size{std::max(targetSize_.x, output.x), std::max(targetSize_.y, output.y)};
  SDL_Rect screen{};
  const bool grows = targetSize_.x > 0 && (size.x > targetSize_.x || size.y > targetSize_.y);
  if (grows && SDL_GetDisplayBounds(0, &screen) == 0)
    size = {std::max(size.x, screen.w), std::max(size.y, screen.h)};
  TargetPtr target(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     size.x, size.y));
  if (!target && (size.x > output.x || size.y > output.y)) {
    // Larger than the renderer's textures may be: the output's own size.
    size = output;
    target.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   size.x, size.y));
  }
  if (!target) return nullptr;
  targetSize_ = {std::max(targetSize_.x, size.x), std::max(targetSize_.y, size.y)};
  // Copied pixel for pixel, replacing what is under it.
  SDL_SetTextureScaleMode(target.get(), SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(target.get(), SDL_BLENDMODE_NONE);
  return target;
}

void SdlRenderer::clearParts(const std::vector<SDL_Rect>& parts) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (parts.empty())
    SDL_RenderClear(renderer_);
  else
    SDL_RenderFillRects(renderer_, parts.data(), int(parts.size()));
}

// How many leading recorded commands the still picture shows, made afresh when those it
// showed no longer lead the frame (0: none; it is then given back). Drawing it leaves
// `drawingTo` the target again.
std::size_t SdlRenderer::stillLead(SDL_Point output, SDL_Texture* drawingTo) {
  const PixelMapping mapping = this->mapping();
  const bool large = holdsOutput(still_, output);
  const bool fits = large && stillMapping_ == mapping;
  if (fits && !stillCommands_.empty() &&
      sharedLead(stillCommands_, recorded_) == stillCommands_.size())
    return stillCommands_.size();
  const std::size_t lead = sharedLead(shown_, recorded_);
  stillCommands_.clear();
  if (lead == 0) {
    still_.reset();
    return 0;
  }
  if (!large) still_ = makeTarget(output);
  if (!still_) return 0;
  if (SDL_SetRenderTarget(renderer_, still_.get()) != 0) {
    SDL_SetRenderTarget(renderer_, drawingTo);
    return 0;
  }
  clearParts({});
  for (std::size_t i = 0; i < lead; ++i) draw(recorded_[i]);
  if (SDL_SetRenderTarget(renderer_, drawingTo) != 0) return 0;
  stillCommands_.assign(recorded_.begin(), recorded_.begin() + std::ptrdiff_t(lead));
  stillMapping_ = mapping;
  return lead;
}

// Lays what lies beneath the damaged parts on the current target: the still picture where
// there is one, black otherwise. Returns the index of the first command still to be drawn.
std::size_t SdlRenderer::paintBeneath(const Damage& damage, SDL_Point output,
                                      SDL_Texture* drawingTo) {
  const std::size_t first = stillLead(output, drawingTo);
  if (first == 0) {
    clearParts(damage.rects);
    return 0;
  }
  for (const SDL_Rect& part : damage.rects) SDL_RenderCopy(renderer_, still_.get(), &part, &part);
  return first;
}

// Redraws the damaged parts of the recorded frame on the current target. Each command is
// drawn once, in order: whole where the parts hold all of it (every pixel it touches is
// redrawn from beneath anyway), under each part's clip where it reaches beyond them.
void SdlRenderer::drawParts(const Damage& damage, SDL_Point output, SDL_Texture* drawingTo) {
  if (damage.whole) {
    clearParts({});
    for (const DrawCommand& c : recorded_) draw(c);
    clearBars(output);
    return;
  }
  for (std::size_t i = paintBeneath(damage, output, drawingTo); i < recorded_.size(); ++i) {
    const DrawCommand& c = recorded_[i];
    if (damage.covers(c.bounds)) {
      if (!SDL_RectEmpty(&c.bounds)) draw(c);
      continue;
    }
    bool clipped = false;
    for (const SDL_Rect& part : damage.rects) {
      if (!SDL_HasIntersection(&c.bounds, &part)) continue;
      SDL_RenderSetClipRect(renderer_, &part);
      draw(c);
      clipped = true;
    }
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
  }
}

// The window's back buffer is the picture: the parts are drawn into it and copied out.
void SdlRenderer::showParts(const Damage& damage, SDL_Point output) {
  drawParts(damage, output, nullptr);
  // A capture always redraws the whole frame, so the back buffer holds all of it.
  writeCapture();
  subPresent_->show(damage.whole ? std::vector<SDL_Rect>{} : damage.rects, output);
  ++framesPresented_;
}

// A window's own buffer holds nothing once presented: it gets the whole picture, unless it keeps
// the last one shown from the target (a browser canvas), which then needs only the changed parts.
void SdlRenderer::showTarget(const Damage& damage, SDL_Point output) {
  const SDL_Rect whole{0, 0, output.x, output.y};
  if (damage.whole || !windowShowsTarget_) {
    SDL_RenderCopy(renderer_, target_.get(), &whole, &whole);
  } else {
    for (const SDL_Rect& part : damage.rects)
      SDL_RenderCopy(renderer_, target_.get(), &part, &part);
  }
  windowShowsTarget_ = windowKeepsPicture_;
}

bool SdlRenderer::redraw(const Damage& damage, SDL_Point output) {
  if (SDL_SetRenderTarget(renderer_, target_.get()) != 0) return false;
  if (damage.whole || clipsExactly_) {
    drawParts(damage, output, target_.get());
    return true;
  }
  // SDL's software renderer rounds the source of a clipped, stretched copy to whole texels,
  // so a part drawn under a clip would not match the rest of the picture. There, the commands
  // over the parts are drawn whole into a scratch picture, and only the parts copied over.
  if (!fitTarget(scratch_, output) || SDL_SetRenderTarget(renderer_, scratch_.get()) != 0)
    return false;
  const std::size_t first = paintBeneath(damage, output, scratch_.get());
  for (std::size_t i = first; i < recorded_.size(); ++i) {
    const DrawCommand& c = recorded_[i];
    const bool over =
        std::any_of(damage.rects.begin(), damage.rects.end(),
                    [&](const SDL_Rect& part) { return SDL_HasIntersection(&c.bounds, &part); });
    if (over) draw(c);
  }
  if (SDL_SetRenderTarget(renderer_, target_.get()) != 0) return false;
  for (const SDL_Rect& part : damage.rects) SDL_RenderCopy(renderer_, scratch_.get(), &part, &part);
  return true;
}

void SdlRenderer::writeCapture() {
  if (capturePath_.empty()) return;
  captureWritten_ = saveRendererPixels(renderer_, capturePath_);
  capturePath_.clear();
}

void SdlRenderer::present() {
  writeCapture();
  SDL_RenderPresent(renderer_);
  ++framesPresented_;
}

void SdlRenderer::TargetDeleter::operator()(SDL_Texture* t) const {
  if (t) SDL_DestroyTexture(t);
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
  bool ok = shot &&
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                 shot->pitch) == 0 &&
            opaque(shot) && IMG_SavePNG(shot, pngPath.c_str()) == 0;
  if (!ok) tk::log("screenshot: cannot write %s (%s)", pngPath.c_str(), SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace tk::sdl
