// A line of text drawn with a TrueType font file, centred on its position by default.
#pragma once

#include <memory>
#include <string>

#include "toolkit/core/node.h"

namespace tk {

class Texture;

class Label : public Node {
 public:
  // `fontName` is an asset name ("Arial.ttf"). A missing font draws nothing (logged once).
  static std::unique_ptr<Label> createWithTTF(Director& director, const std::string& text,
                                              const std::string& fontName, float pointSize);
  // Readies the font and the glyphs of `characters` for labels to come, which then show
  // exactly what they would have, without the font's first-use cost in the frame that first
  // shows them. Does nothing before the director has a renderer.
  static void prepareGlyphs(Director& director, const std::string& characters,
                            const std::string& fontName, float pointSize);
  Label(Director& director, std::string text, std::string fontName, float pointSize);

  void setString(const std::string& text);
  const std::string& string() const { return text_; }
  void setTextColor(Color4B color);
  Color4B textColor() const { return textColor_; }
  const std::string& fontName() const { return fontName_; }
  float fontSize() const { return pointSize_; }

  // The size of the rendered text (rendered on demand when the text changed).
  Size contentSize() const override;
  void draw(Renderer& renderer, const Affine& toWorld, std::uint8_t opacity) override;

 private:
  void refresh() const;
  std::string text_;
  std::string fontName_;
  float pointSize_;
  Color4B textColor_;
  mutable std::shared_ptr<Texture> texture_;
  mutable bool dirty_ = true;
};

}  // namespace tk
