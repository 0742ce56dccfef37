// tk::Renderer over an SDL_Renderer: a window's renderer in the desktop runner, a software
// renderer on a surface in the headless harness. World design points (origin bottom left)
// become output pixels (origin top left) at output height / visible height pixels per point,
// which is the view's scale times the window's own shrink factor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tk::sdl {

class FontCache;
struct TextureOwner;

class SdlRenderer : public Renderer {
 public:
  // Immediate draws every frame as it comes. Lazy records each frame and draws the last
  // one only on flush(): a stepped test pays for pixels only when it looks at them.
  enum class Mode { Immediate, Lazy };

  // Draws through `renderer`, which must outlive this object. Textures made here may
  // outlive it safely.
  explicit SdlRenderer(SDL_Renderer* renderer, Mode mode = Mode::Immediate);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  std::shared_ptr<Texture> loadImage(const std::string& path) override;
  // Decoding ahead: PNG sizes come from the file header; other files load at once.
  std::optional<Size> imageSize(const std::string& path) override;
  std::unique_ptr<DecodedImage> decodeImage(const std::string& path) override;
  std::shared_ptr<Texture> textureFromImage(const DecodedImage& image) override;
  std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontPath,
                                      float pointSize, Color3B color) override;
  void beginFrame(Size visible) override;
  void drawTexture(const Texture& texture, const Rect& dest, float rotationDegrees, Color4B tint,
                   BlendMode blend) override;
  void fillFrame(Color4B color) override;
  void endFrame() override;

  // Asked at the start of each frame: true drops the frame (nothing drawn or presented, the
  // window keeps showing the last one). The runner skips frames in which nothing changed.
  void setFrameFilter(std::function<bool()> skipFrame) { skipFrame_ = std::move(skipFrame); }

  // Lazy mode: draws the last recorded frame into the SDL renderer unless it already shows
  // it. Immediate mode: nothing to do.
  void flush();

  // A texture from a surface of any format (kept with its alpha); nullptr if SDL refuses it.
  std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface);

  // Writes a PNG of the next frame just before it is presented.
  void captureNextFrame(const std::string& pngPath) { capturePath_ = pngPath; }
  // Whether the last requested capture was written (false while one is pending).
  bool lastCaptureWritten() const { return captureWritten_; }

  float pixelsPerPoint() const { return pixelsPerPoint_; }
  // Frames finished (recorded ones included).
  std::size_t framesDrawn() const { return framesDrawn_; }
  SDL_Renderer* handle() const { return renderer_; }

 private:
  struct Command {
    SDL_Texture* texture;  // null: a fillFrame
    Rect dest;
    float rotation;
    Color4B tint;
    BlendMode blend;
  };
  void clear();
  void draw(const Command& command);
  void present();

  SDL_Renderer* renderer_;
  Mode mode_;
  std::shared_ptr<TextureOwner> owner_;
  std::unique_ptr<FontCache> fonts_;
  Size visible_;
  float pixelsPerPoint_ = 1;
  std::size_t framesDrawn_ = 0;
  std::function<bool()> skipFrame_;
  bool skipping_ = false;
  std::vector<Command> recorded_;
  bool recordedShown_ = true;
  std::string capturePath_;
  bool captureWritten_ = false;
};

// Saves what `renderer` has drawn so far as a PNG. Logs and returns false on failure.
bool saveRendererPixels(SDL_Renderer* renderer, const std::string& pngPath);

}  // namespace tk::sdl
