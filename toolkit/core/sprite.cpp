/*
 * Draws one image as a tinted rectangle; both ways of setting it keep texture, name and content
 * size in step, then request a redraw.
 */
#include "toolkit/core/sprite.h"

#include "toolkit/core/director.h"

namespace tk {

std::unique_ptr<Sprite> Sprite::create(Director& director, const std::string& name) {
  auto sprite = std::make_unique<Sprite>(director);
  sprite->setTexture(name);
  return sprite;
}

Sprite::Sprite(Director& director) : Node(director) { setAnchorPoint({0.5f, 0.5f}); }

void Sprite::setTexture(const std::string& name) {
  fileName_ = name;
  texture_ = director().textureCache().addImage(name);
  setContentSize(texture_ ? texture_->size() : Size{});
  director().setNeedsRedraw();
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  fileName_ = texture_ ? director().textureCache().nameOf(texture_.get()) : std::string();
  setContentSize(texture_ ? texture_->size() : Size{});
  director().setNeedsRedraw();
}

void Sprite::draw(Renderer& renderer, const Affine& toWorld, std::uint8_t opacity) {
  // May wait here for an image still being decoded; null after a failed decode.
  Texture* image = texture_ ? texture_->drawable() : nullptr;
  if (!image) return;
  const Size s = contentSize();
  Vec2 corner = toWorld.apply({0, 0});
  float w = s.width * toWorld.sx, h = s.height * toWorld.sy;
  // A negative scale gives a negative extent: width 100 at sx -0.5 makes w -50, so the corner
  // moves 50 left and w becomes 50, covering the same area.
  if (w < 0) {
    corner.x += w;
    w = -w;
  }
  if (h < 0) {
    corner.y += h;
    h = -h;
  }
  const Color3B c = color();
  renderer.drawTexture(*image, Rect{corner, {w, h}}, 0, Color4B{c.r, c.g, c.b, opacity},
                       BlendMode::Alpha);
}

}  // namespace tk
