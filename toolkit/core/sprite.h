// A node that draws one image, centred on its position by default.
#pragma once

#include <memory>
#include <string>

#include "toolkit/core/node.h"

namespace tk {

class Texture;

class Sprite : public Node {
 public:
  // From an asset file through the texture cache. A missing or broken file gives a sprite
  // with no image and size 0 (logged once), never nullptr.
  static std::unique_ptr<Sprite> create(Director& director, const std::string& name);
  explicit Sprite(Director& director);

  // Shows the whole of the new image; the content size follows the image's size.
  void setTexture(const std::string& name);
  void setTexture(std::shared_ptr<Texture> texture);
  Texture* texture() const { return texture_.get(); }
  // The asset name of the image last set by name ("" when set by texture and not found in
  // the cache).
  const std::string& fileName() const { return fileName_; }

  void draw(Renderer& renderer, const Affine& toWorld, std::uint8_t opacity) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string fileName_;
};

}  // namespace tk
