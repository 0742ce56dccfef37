// A renderer for core tests: fake textures of chosen sizes, and a record of every draw call.
#pragma once

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/core/renderer.h"

namespace tk::test {

class FakeTexture : public Texture {
 public:
  FakeTexture(std::string name, Size size) : name_(std::move(name)), size_(size) {}
  Size size() const override { return size_; }
  std::size_t byteSize() const override {
    return static_cast<std::size_t>(size_.width) * static_cast<std::size_t>(size_.height) * 4;
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  Size size_;
};

// The threads that freed decoded images, shared by the renderer and its images.
struct FreedOn {
  std::mutex mutex;
  std::vector<std::thread::id> threads;
};

struct FakeDecoded : DecodedImage {
  ~FakeDecoded() override {
    std::lock_guard lock(freed->mutex);
    freed->threads.push_back(std::this_thread::get_id());
  }
  std::string name;
  Size size;
  std::shared_ptr<FreedOn> freed;
};

// Copies a fake image's rows, noting the bytes of each copy.
class FakeUpload : public TextureUpload {
 public:
  FakeUpload(const FakeDecoded& image, std::vector<std::size_t>& copies)
      : image_(image), copies_(copies) {}
  std::size_t copy(std::size_t maxBytes) override {
    const std::size_t rowBytes = static_cast<std::size_t>(image_.size.width) * 4;
    const auto left = static_cast<std::size_t>(image_.size.height) - rows_;
    const std::size_t rows = std::min(left, std::max<std::size_t>(1, maxBytes / rowBytes));
    rows_ += rows;
    copies_.push_back(rows * rowBytes);
    return rows * rowBytes;
  }
  bool done() const override { return rows_ >= static_cast<std::size_t>(image_.size.height); }
  std::shared_ptr<Texture> finish() override {
    while (!done()) copy(std::size_t(-1));
    return std::make_shared<FakeTexture>(image_.name, image_.size);
  }

 private:
  const FakeDecoded& image_;
  std::vector<std::size_t>& copies_;
  std::size_t rows_ = 0;
};

struct DrawCall {
  std::string texture;  // FakeTexture name, "fill" for fillFrame
  Rect dest;
  float rotation = 0;
  Color4B tint;
  BlendMode blend = BlendMode::Alpha;
};

class RecordingRenderer : public Renderer {
 public:
  // Images that "exist": file name (the last path component) -> size.
  std::map<std::string, Size> images;
  // Fonts that open; text renders 10 points wide per character and `pointSize` high.
  std::vector<std::string> fonts;

  std::vector<DrawCall> calls;  // of the last frame
  int frames = 0;
  int imageLoads = 0;
  Size lastVisible;

  std::shared_ptr<Texture> loadImage(const std::string& path) override {
    ++imageLoads;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    auto it = images.find(name);
    if (it == images.end()) return nullptr;
    return std::make_shared<FakeTexture>(name, it->second);
  }

  std::shared_ptr<Texture> renderText(const std::string& text, const std::string& fontPath,
                                      float pointSize, Color3B color) override {
    if (text.empty()) return nullptr;
    const std::string name = fontPath.substr(fontPath.find_last_of('/') + 1);
    bool known = false;
    for (const auto& f : fonts) known = known || f == name;
    if (!known) return nullptr;
    lastTextColor = color;
    return std::make_shared<FakeTexture>("text:" + text,
                                         Size{10.0f * static_cast<float>(text.size()), pointSize});
  }

  void beginFrame(Size visible) override {
    calls.clear();
    lastVisible = visible;
  }
  void drawTexture(const Texture& texture, const Rect& dest, float rotationDegrees, Color4B tint,
                   BlendMode blend) override {
    calls.push_back(
        {static_cast<const FakeTexture&>(texture).name(), dest, rotationDegrees, tint, blend});
  }
  void fillFrame(Color4B color) override {
    calls.push_back({"fill", {}, 0, color, BlendMode::Alpha});
  }
  void endFrame() override { ++frames; }

  std::vector<std::string> drawnTextures() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
      if (c.texture != "fill") out.push_back(c.texture);
    return out;
  }

  Color3B lastTextColor;

  // --- decoding ahead (off unless `decodesAhead`) ---
  bool decodesAhead = false;
  // Images whose header reads but whose pixels do not decode.
  std::set<std::string> brokenPixels;

  // How long a header read on a worker takes (a slow storage card).
  std::chrono::milliseconds workerSizeReadTime{0};
  // Header reads so far, and the threads they ran on (the cache's workers read some).
  int sizeReads() {
    std::lock_guard lock(decodeMutex_);
    return int(sizeReadThreads_.size());
  }
  std::vector<std::thread::id> sizeReadThreads() {
    std::lock_guard lock(decodeMutex_);
    return sizeReadThreads_;
  }
  // With it, decoded images are copied into textures a row at a time (bytes of each copy).
  bool uploadsInRows = false;
  std::vector<std::size_t> copies;
  std::shared_ptr<FreedOn> freed = std::make_shared<FreedOn>();

  std::optional<Size> imageSize(const std::string& path) override {
    if (!decodesAhead) return std::nullopt;
    if (std::this_thread::get_id() != madeOn_) std::this_thread::sleep_for(workerSizeReadTime);
    std::lock_guard lock(decodeMutex_);
    sizeReadThreads_.push_back(std::this_thread::get_id());
    auto it = images.find(fileName(path));
    if (it == images.end()) return std::nullopt;
    return it->second;
  }
  // Called on the cache's worker threads.
  std::unique_ptr<DecodedImage> decodeImage(const std::string& path) override {
    const std::string name = fileName(path);
    std::lock_guard lock(decodeMutex_);
    decoded_.push_back(name);
    auto it = images.find(name);
    if (it == images.end() || brokenPixels.count(name)) return nullptr;
    auto image = std::make_unique<FakeDecoded>();
    image->name = name;
    image->size = it->second;
    image->freed = freed;
    return image;
  }
  std::shared_ptr<Texture> textureFromImage(const DecodedImage& image) override {
    const auto& fake = static_cast<const FakeDecoded&>(image);
    return std::make_shared<FakeTexture>(fake.name, fake.size);
  }
  std::unique_ptr<TextureUpload> uploadImage(const DecodedImage& image) override {
    if (!uploadsInRows) return Renderer::uploadImage(image);
    return std::make_unique<FakeUpload>(static_cast<const FakeDecoded&>(image), copies);
  }
  // The files decoded so far, in the order the decodes began.
  std::vector<std::string> decoded() {
    std::lock_guard lock(decodeMutex_);
    return decoded_;
  }

 private:
  static std::string fileName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
  }
  std::mutex decodeMutex_;
  std::vector<std::string> decoded_;
  std::vector<std::thread::id> sizeReadThreads_;
  const std::thread::id madeOn_ = std::this_thread::get_id();
};

}  // namespace tk::test
