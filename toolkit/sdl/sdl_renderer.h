// tk::Renderer over an SDL_Renderer: a window's renderer in the desktop runner, a software
// renderer on a surface in the headless harness. World design points (origin bottom left)
// become output pixels (origin top left) in the picture, the part of the output the view's
// frame is shown in, at picture height / visible height pixels per point: the view's scale
// times the window's own factor.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/renderer.h"
#include "toolkit/sdl/frame_damage.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace tk::sdl {

class FontCache;
class GlSubPresent;
struct TextureOwner;

class SdlRenderer : public Renderer {
 public:
  // Immediate shows every frame as it ends, redrawing only the parts that changed since the
  // last one into a picture kept in a render target, which is then copied to the window, or
  // only its changed parts where the window keeps the last frame (a browser canvas that
  // preserves its drawing buffer); a backend without render targets gets every frame drawn
  // whole. Where the window can
  // show parts of its back buffer (GlSubPresent), the back buffer itself is the kept picture
  // and only the box around the changed parts is copied to the window. Lazy records each
  // frame and draws the last one whole only on flush(): a stepped test pays for pixels only
  // when it looks at them.
  enum class Mode { Immediate, Lazy };

  // Draws through `renderer`, which must outlive this object. Textures made here may
  // outlive it safely. `output`: the surface a software renderer draws into, when the
  // caller made it (it must outlive this object too).
  explicit SdlRenderer(SDL_Renderer* renderer, Mode mode = Mode::Immediate,
                       SDL_Surface* output = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  std::shared_ptr<Texture> loadImage(const std::string& path) override;
  // Decoding ahead: PNG sizes come from the file header; other files load at once.
  std::optional<Size> imageSize(const std::string& path) override;
  // The decoders run at background priority and give back SDL's state for them as they end.
  DecodeThreadHooks decodeThreadHooks() const override;
  std::unique_ptr<DecodedImage> decodeImage(const std::string& path) override;
  std::shared_ptr<Texture> textureFromImage(const DecodedImage& image) override;
  std::unique_ptr<TextureUpload> uploadImage(const DecodedImage& image) override;
  void prepareText(const std::string& characters, const std::string& fontPath,
                   float pointSize) override;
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

  // From now on the picture keeps the shape of a frame of `frame` pixels (the view's): as large
  // as fits in the output, centred, with black bars beside it (fitFrame), whatever size the
  // window takes. Until then the picture is the whole output, filled from its left edge at
  // the output's height.
  void setFrameShape(Size frame) { frameShape_ = frame; }

  // Immediate mode: the next frame is drawn and presented whole, changed or not (the window
  // was exposed or resized, or the backend lost the render targets' pixels); the still
  // picture beneath the parts is made afresh at the next partial frame.
  void requestFullRedraw() {
    fullRedraw_ = true;
    stillCommands_.clear();
  }
  // True for a few frames after the window changed size, while the last frame shown may not
  // match it: another frame should be drawn whole soon, changed or not.
  bool settling() const;

  // How a black veil over the frame (a fade) is drawn; every way gives the same pixels,
  // within rounding. Blended: one more blend over the whole frame. DarkenedDraws: every draw
  // beneath it darkened instead, the default where modulating a draw's colour costs nothing
  // (not SDL's software renderer, whose modulated blits are slower than the veil).
  // DarkenedPixels: the output surface's pixels darkened in place, a plain multiply that
  // costs a fraction of SDL's blend; the default when the output surface is known.
  enum class Veils { Blended, DarkenedDraws, DarkenedPixels };
  // DarkenedPixels needs the output surface; without it, veils are blended.
  void setVeils(Veils veils);
  Veils veils() const { return veils_; }

  // Bytes of freed textures kept for the next images of their sizes (5 MiB at most).
  std::size_t spareTextureBytes() const;

  // A texture from a surface of any format (kept with its alpha); nullptr if SDL refuses it.
  std::shared_ptr<Texture> textureFromSurface(SDL_Surface* surface);

  // Writes a PNG of the next frame just before it is presented.
  void captureNextFrame(const std::string& pngPath) { capturePath_ = pngPath; }
  // Whether the last requested capture was written (false while one is pending).
  bool lastCaptureWritten() const { return captureWritten_; }

  float pixelsPerPoint() const { return pixelsPerPoint_; }
  // Frames finished (recorded ones included).
  std::size_t framesDrawn() const { return framesDrawn_; }
  // Frames put on the window (a frame in which nothing changed is not).
  std::size_t framesPresented() const { return framesPresented_; }
  // Frames put on the window by redrawing only the parts that changed.
  std::size_t framesDrawnInParts() const { return framesDrawnInParts_; }
  // Output pixels drawn for the last frame finished (0: nothing changed).
  std::size_t pixelsRedrawn() const { return pixelsRedrawn_; }
  SDL_Renderer* handle() const { return renderer_; }

 private:
  struct TargetDeleter {
    void operator()(SDL_Texture* t) const;
  };
  using TargetPtr = std::unique_ptr<SDL_Texture, TargetDeleter>;
  void record(const DrawCommand& command);
  SDL_Point beginDrawing();
  PixelMapping mapping() const;
  void draw(const DrawCommand& command);
  void clearBars(SDL_Point output);
  void drawChanges();
  static bool holdsOutput(const TargetPtr& target, SDL_Point output);
  bool fitTarget(TargetPtr& target, SDL_Point output);
  TargetPtr makeTarget(SDL_Point output);
  void clearParts(const std::vector<SDL_Rect>& parts);
  bool redraw(const Damage& damage, SDL_Point output);
  std::size_t paintBeneath(const Damage& damage, SDL_Point output, SDL_Texture* drawingTo);
  std::size_t stillLead(SDL_Point output, SDL_Texture* drawingTo);
  void drawParts(const Damage& damage, SDL_Point output, SDL_Texture* drawingTo);
  void showParts(const Damage& damage, SDL_Point output);
  void showTarget(const Damage& damage, SDL_Point output);
  void drawWholeToWindow(SDL_Point output);
  void writeCapture();
  void present();

  SDL_Renderer* renderer_;
  Mode mode_;
  std::shared_ptr<TextureOwner> owner_;
  std::unique_ptr<FontCache> fonts_;
  Size visible_;
  std::optional<Size> frameShape_;
  SDL_Rect picture_{};  // this frame's picture in output pixels
  float pixelsPerPoint_ = 1;
  std::size_t framesDrawn_ = 0;
  std::size_t framesPresented_ = 0;
  std::size_t framesDrawnInParts_ = 0;
  std::size_t pixelsRedrawn_ = 0;
  std::function<bool()> skipFrame_;
  bool skipping_ = false;
  std::vector<DrawCommand> recorded_;
  bool recordedShown_ = true;
  // Immediate mode: the picture of `shown_`, the last frame drawn, kept between frames, and
  // where the renderer's clip is not exact (SDL's software renderer), a scratch picture.
  TargetPtr target_;
  TargetPtr scratch_;
  SDL_Point targetSize_{};  // every target's: the largest output so far
  // The window keeps what was presented (a browser canvas that preserves its drawing buffer),
  // and shows the target's last picture.
  bool windowKeepsPicture_ = false;
  bool windowShowsTarget_ = false;
  // The still layers: a picture of the leading commands that drew alike in two frames in a
  // row (a screen's background), drawn once and copied beneath each damaged part in place of
  // drawing them there again. `stillCommands_` are what it shows, at `stillMapping_`.
  TargetPtr still_;
  std::vector<DrawCommand> stillCommands_;
  PixelMapping stillMapping_;
  std::unique_ptr<GlSubPresent> subPresent_;  // set: the window's back buffer is the kept picture
  bool clipsExactly_ = true;
  SDL_Surface* output_;
  Veils veils_ = Veils::Blended;
  bool targetsUnsupported_ = false;
  bool fullRedraw_ = true;
  std::vector<DrawCommand> shown_;
  PixelMapping shownMapping_;
  SDL_Point shownOutput_{};
  std::string capturePath_;
  bool captureWritten_ = false;
};

// Saves what `renderer` has drawn so far as a PNG. Logs and returns false on failure.
bool saveRendererPixels(SDL_Renderer* renderer, const std::string& pngPath);

}  // namespace tk::sdl
