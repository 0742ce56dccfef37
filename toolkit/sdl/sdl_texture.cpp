#include "toolkit/sdl/sdl_texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace tk::sdl {
namespace {
// Serials unique in the process.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
std::atomic<std::uint64_t> lastSerial{0};

// Smaller textures are made quickly enough.
constexpr std::size_t kSpareMinBytes = 256 << 10;
// At most this much is kept: a screen's background (768x1024) beside a level's picture
// (648x576) and a piece or two.
constexpr std::size_t kSpareMaxBytes = 5 << 20;
// Freed handles destroyed after a frame.
constexpr std::size_t kDestroyedPerFrame = 4;

std::size_t bytesOf(const TextureOwner::Spare& s) {
  return std::size_t(s.width) * std::size_t(s.height) * 4;
}
}  // namespace

void TextureOwner::release(SDL_Texture* handle, int width, int height, bool spare) {
  if (deferRelease) {
    retired.push_back(handle);
    return;
  }
  const Spare s{handle, width, height};
  if (!spare || bytesOf(s) < kSpareMinBytes || bytesOf(s) > kSpareMaxBytes) {
    doomed.push_back(handle);
    return;
  }
  spares.push_back(s);
  while (spareBytes() > kSpareMaxBytes) {
    // The smallest, the oldest of those first (the freed one is last).
    const auto smallest =
        std::min_element(spares.begin(), spares.end(),
                         [](const Spare& a, const Spare& b) { return bytesOf(a) < bytesOf(b); });
    doomed.push_back(smallest->handle);
    spares.erase(smallest);
  }
}

void TextureOwner::releaseRetired() {
  for (SDL_Texture* t : retired) SDL_DestroyTexture(t);
  retired.clear();
}

SDL_Texture* TextureOwner::takeSpare(int width, int height) {
  auto it = std::find_if(spares.begin(), spares.end(),
                         [&](const Spare& s) { return s.width == width && s.height == height; });
  if (it == spares.end()) return nullptr;
  SDL_Texture* handle = it->handle;
  spares.erase(it);
  return handle;
}

void TextureOwner::endFrame() {
  const std::size_t n = std::min(doomed.size(), kDestroyedPerFrame);
  for (std::size_t i = 0; i < n; ++i) SDL_DestroyTexture(doomed[i]);
  doomed.erase(doomed.begin(), doomed.begin() + std::ptrdiff_t(n));
}

std::size_t TextureOwner::spareBytes() const {
  std::size_t total = 0;
  for (const Spare& s : spares) total += bytesOf(s);
  return total;
}

void TextureOwner::destroyAll() {
  for (const Spare& s : spares) SDL_DestroyTexture(s.handle);
  spares.clear();
  for (SDL_Texture* t : doomed) SDL_DestroyTexture(t);
  doomed.clear();
}

SdlTexture::SdlTexture(SDL_Texture* handle, int width, int height,
                       std::shared_ptr<TextureOwner> owner, bool spareWhenFreed)
    : handle_(handle),
      serial_(++lastSerial),
      width_(width),
      height_(height),
      spareWhenFreed_(spareWhenFreed),
      owner_(std::move(owner)) {}

SdlTexture::~SdlTexture() {
  if (!owner_->alive || !handle_) return;
  owner_->release(handle_, width_, height_, spareWhenFreed_);
}

}  // namespace tk::sdl
