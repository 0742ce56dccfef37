#include "toolkit/core/renderer.h"

#include "toolkit/core/files.h"

namespace tk {

namespace {

// For a backend that makes textures only whole: all of it on the first copy.
class WholeUpload : public TextureUpload {
 public:
  WholeUpload(Renderer& renderer, const DecodedImage& image)
      : renderer_(renderer), image_(&image) {}

  std::size_t copy(std::size_t /*maxBytes*/) override {
    if (!image_) return 0;
    texture_ = renderer_.textureFromImage(*image_);
    image_ = nullptr;
    return texture_ ? texture_->byteSize() : 0;
  }
  bool done() const override { return !image_; }
  std::shared_ptr<Texture> finish() override {
    copy(0);
    return texture_;
  }

 private:
  Renderer& renderer_;
  const DecodedImage* image_;  // until it is copied
  std::shared_ptr<Texture> texture_;
};

}  // namespace

std::unique_ptr<TextureUpload> Renderer::uploadImage(const DecodedImage& image) {
  return std::make_unique<WholeUpload>(*this, image);
}

void Renderer::reportBadAsset(const std::string& path, const std::string& why) const {
  if (assets_)
    assets_->reportBad(path, why);
  else
    logBadAsset(path, why);
}

}  // namespace tk
