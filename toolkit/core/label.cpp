/*
 * Keeps a line of text and renders it to a texture only when needed. Setters that change something
 * mark the texture stale and ask the director for a redraw; the next contentSize or draw goes
 * through refresh, which renders it anew. Both read that one texture, so the size measured is the
 * size drawn, before scaling.
 */
#include "toolkit/core/label.h"

#include "toolkit/core/director.h"
#include "toolkit/core/files.h"

namespace tk {

std::unique_ptr<Label> Label::createWithTTF(Director& director, const std::string& text,
                                            const std::string& fontName, float pointSize) {
  return std::make_unique<Label>(director, text, fontName, pointSize);
}

void Label::prepareGlyphs(Director& director, const std::string& characters,
                          const std::string& fontName, float pointSize) {
  if (Renderer* renderer = director.renderer())
    renderer->prepareText(characters, director.assets().path(fontName), pointSize);
}

Label::Label(Director& director, std::string text, std::string fontName, float pointSize)
    : Node(director),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      pointSize_(pointSize) {
  setAnchorPoint({0.5f, 0.5f});
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  dirty_ = true;
  director().setNeedsRedraw();
}

void Label::setTextColor(Color4B color) {
  if (color == textColor_) return;
  textColor_ = color;
  dirty_ = true;
  director().setNeedsRedraw();
}

void Label::refresh() const {
  if (!dirty_) return;
  Renderer* renderer = director().renderer();
  if (!renderer) return;  // rendered once a backend is there
  // Cleared before rendering, so a font that fails is not tried again on every call, only after
  // the text or colour changes.
  dirty_ = false;
  texture_.reset();
  if (text_.empty()) return;
  AssetFolder& assets = director().assets();
  texture_ = renderer->renderText(text_, assets.path(fontName_), pointSize_,
                                  Color3B{textColor_.r, textColor_.g, textColor_.b});
  if (!texture_) assets.reportBad(fontName_, "font could not be opened");
}

Size Label::contentSize() const {
  refresh();
  return texture_ ? texture_->size() : Size{};
}

void Label::draw(Renderer& renderer, const Affine& toWorld, std::uint8_t opacity) {
  refresh();
  if (!texture_) return;
  const Size s = texture_->size();
  const Vec2 corner = toWorld.apply({0, 0});
  const Color3B c = color();
  // The renderer gets the text colour without its alpha, so that is multiplied in here. Adding 127
  // rounds to nearest: opacity 128 with alpha 128 gives (16384 + 127) / 255 = 64, and 255 with 255
  // stays 255.
  const auto alpha = static_cast<std::uint8_t>((unsigned(opacity) * textColor_.a + 127) / 255);
  renderer.drawTexture(*texture_, Rect{corner, {s.width * toWorld.sx, s.height * toWorld.sy}}, 0,
                       Color4B{c.r, c.g, c.b, alpha}, BlendMode::Alpha);
}

}  // namespace tk
