// What the scene graph needs from a drawing backend: textures made from image files and
// text, and textured rectangles drawn in design points. The SDL backend implements it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/core/geometry.h"

namespace tk {

class AssetFolder;

struct Color3B {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Color3B&, const Color3B&) = default;
};

struct Color4B {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color4B&, const Color4B&) = default;
};

enum class BlendMode { Alpha, Additive };

// A decoded image owned by the backend. Its size is in pixels, which the toolkit treats as
// design points (a sprite at scale 1 is as many points wide as its image is pixels).
class Texture {
 public:
  virtual ~Texture() = default;
  virtual Size size() const = 0;
  // Bytes of texture memory this texture holds (width * height * 4 for RGBA).
  virtual std::size_t byteSize() const = 0;
  // What to hand to the renderer when this is drawn: the texture itself, or for an image
  // that is decoded ahead, the texture made from it (waiting for its decode if it still
  // runs). nullptr: nothing to draw.
  virtual Texture* drawable() { return this; }
};

// An image file's pixels, decoded but not yet a texture (held in the backend's own form).
class DecodedImage {
 public:
  virtual ~DecodedImage() = default;
};

// A texture being made from decoded pixels a few rows at a time, so that a large image
// does not put all of its copy into one frame. It is handed out only once every row is in.
class TextureUpload {
 public:
  virtual ~TextureUpload() = default;
  // Copies about `maxBytes` more of the pixels (whole rows, at least one); returns the
  // bytes copied.
  virtual std::size_t copy(std::size_t maxBytes) = 0;
  virtual bool done() const = 0;
  // Copies whatever is left and hands out the texture; nullptr if the backend refused it.
  virtual std::shared_ptr<Texture> finish() = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Decodes an image file (a full path). Returns nullptr, after one log line naming the file,
  // when the file is missing or cannot be decoded.
  virtual std::shared_ptr<Texture> loadImage(const std::string& path) = 0;

  // Renders one line of text with a TrueType font file (a full path) at a point size.
  // Returns nullptr, after one log line naming the font, when the font cannot be opened.
  // Empty text gives nullptr without a log line.
  virtual std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontPath,
                                              float pointSize, Color3B color) = 0;
  // Opens the font at this size and readies the glyphs of `characters` ahead of a renderText
  // that will need them, which then draws the same pixels, only sooner: a font's first
  // glyphs cost far more than the next ones. The font as renderText reports it.
  virtual void prepareText(const std::string& /*characters*/, const std::string& /*fontPath*/,
                           float /*pointSize*/) {}

  // Starts a frame whose world is `visible` design points, origin bottom left.
  virtual void beginFrame(Size visible) = 0;

  // Draws the whole texture stretched over `dest` (world design points), rotated by
  // `rotationDegrees` clockwise about the centre of `dest`, modulated by `tint` (its alpha is
  // the opacity).
  virtual void drawTexture(const Texture& texture, const Rect& dest, float rotationDegrees,
                           Color4B tint, BlendMode blend) = 0;

  // Covers the whole frame with a colour (the fade of a scene change).
  virtual void fillFrame(Color4B color) = 0;

  // Finishes and presents the frame.
  virtual void endFrame() = 0;

  // --- decoding ahead of the draw (optional) ---
  // A backend that can tell an image's size from its file header answers it here; the
  // texture cache then hands out the texture at once with that size, decodes the pixels off
  // the drawing thread and makes the texture before it is first drawn. nullopt: the file is
  // missing or not an image this way can read, or the backend does not decode ahead; the
  // cache then calls loadImage as usual. Called on the drawing thread, and for a prefetch on
  // the cache's worker threads, several at once.
  virtual std::optional<Size> imageSize(const std::string& /*path*/) { return std::nullopt; }
  // Run on each worker thread that decodes for the cache: `start` before its first job (the
  // backend may set the thread's scheduling there), `end` as the thread finishes (the backend
  // gives back what it keeps for the thread). Neither may refer to the renderer: a worker can
  // outlive it.
  struct DecodeThreadHooks {
    void (*start)() = nullptr;
    void (*end)() = nullptr;
  };
  virtual DecodeThreadHooks decodeThreadHooks() const { return {}; }
  // Decodes an image file. Called on a worker thread: it must not touch drawing state.
  // nullptr when the file cannot be decoded (the caller logs it).
  virtual std::unique_ptr<DecodedImage> decodeImage(const std::string& /*path*/) { return nullptr; }
  // A texture from decoded pixels, on the drawing thread; nullptr if the backend refuses them.
  virtual std::shared_ptr<Texture> textureFromImage(const DecodedImage& /*image*/) {
    return nullptr;
  }
  // The same, made over several calls on the drawing thread; `image` must outlive the upload.
  // By default the first copy makes the whole texture with textureFromImage.
  virtual std::unique_ptr<TextureUpload> uploadImage(const DecodedImage& image);

  // Where the files it cannot read are reported: the asset folder of the director that draws
  // with it (Director::setRenderer hands it over and takes it back). Without one, each
  // failure is logged as it happens.
  void setAssets(AssetFolder* assets) { assets_ = assets; }

 protected:
  // "missing or broken asset: <path> (<why>)", once per file for the director's folder.
  void reportBadAsset(const std::string& path, const std::string& why) const;

 private:
  AssetFolder* assets_ = nullptr;
};

}  // namespace tk
