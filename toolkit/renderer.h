// What the scene graph needs from a drawing backend: textures made from image files and
// text, and textured rectangles drawn in design points. The SDL backend implements it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/geometry.h"

namespace tk {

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
};

}  // namespace tk
