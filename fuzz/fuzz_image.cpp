// Image files from arbitrary bytes, decoded by the renderer's own loadImage (the call the
// texture cache makes for every image asset), then drawn: never a crash or a hang. Each
// input runs as it is and once more with its chunk CRCs made right.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/log.h"

#include "toolkit/sdl/png_check.h"
#include "toolkit/sdl/sdl_renderer.h"

namespace {

constexpr float kMaxSide = tk::sdl::kMaxImageSide;

struct Backend {
  std::string file;  // each input is written here and loaded as an asset file
  SDL_Surface* target = nullptr;
  SDL_Renderer* software = nullptr;
  std::unique_ptr<tk::sdl::SdlRenderer> renderer;
};

// A phone refuses an allocation of hundreds of megabytes; so does SDL here, above 32 MB (ten times
// the largest image of the game), so that a header claiming a huge canvas exercises the decoders'
// out-of-memory paths instead of exhausting the machine.
constexpr std::size_t kMaxAllocation = std::size_t{32} << 20;
void* cappedMalloc(std::size_t n) { return n > kMaxAllocation ? nullptr : std::malloc(n); }
void* cappedCalloc(std::size_t count, std::size_t n) {
  return n != 0 && count > kMaxAllocation / n ? nullptr : std::calloc(count, n);
}
void* cappedRealloc(void* p, std::size_t n) {
  return n > kMaxAllocation ? nullptr : std::realloc(p, n);
}

Backend& backend() {
  static Backend* b = [] {
    SDL_SetMemoryFunctions(cappedMalloc, cappedCalloc, cappedRealloc, std::free);
    tk::setLogToStderr(false);
    auto* made = new Backend;
    const char* dir = std::getenv("TMPDIR");
    made->file = std::string(dir ? dir : "/tmp") + "/ninepiece-fuzz-image-" +
                 std::to_string(getpid()) + ".png";
    static std::string* file = &made->file;
    std::atexit([] { std::remove(file->c_str()); });
    made->target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    made->software = made->target ? SDL_CreateSoftwareRenderer(made->target) : nullptr;
    if (!made->software) std::abort();
    made->renderer =
        std::make_unique<tk::sdl::SdlRenderer>(made->software, tk::sdl::SdlRenderer::Mode::Lazy);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return made;
  }();
  return *b;
}

// The input with the CRC of every whole chunk made right, so that damage inside chunks
// gets past the PNG check and reaches the decoder itself.
std::vector<std::uint8_t> withCrcsMended(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out(data, data + size);
  for (std::size_t at = 8; at + 12 <= size;) {
    const std::uint8_t* p = out.data() + at;
    const std::uint32_t length =
        std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    if (length > size - at - 12) break;
    const auto crc = std::uint32_t(crc32(0, p + 4, uInt(4 + length)));
    for (int i = 0; i < 4; ++i) out[at + 8 + length + i] = std::uint8_t(crc >> (24 - 8 * i));
    at += 12 + std::size_t(length);
  }
  return out;
}

void loadAndDraw(Backend& b, const std::uint8_t* data, std::size_t size) {
  if (std::FILE* f = std::fopen(b.file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    std::abort();
  }
  std::shared_ptr<tk::Texture> texture = b.renderer->loadImage(b.file);
  if (!texture) return;
  const tk::Size s = texture->size();
  if (!(s.width > 0) || !(s.height > 0)) std::abort();
  // The size limit of the PNG check is what keeps every texture clear of SDL 2.26's software
  // renderer crash when it scales an 8-bit indexed texture taller than 32767 pixels.
  if (s.width > kMaxSide || s.height > kMaxSide) std::abort();
  // Nor does any image hold more pixels than the game can need.
  if (double(s.width) * s.height > tk::sdl::kMaxImagePixels) std::abort();
  b.renderer->beginFrame({64, 64});
  b.renderer->drawTexture(*texture, tk::Rect{{0, 0}, {64, 64}}, 0, tk::Color4B{255, 255, 255, 255},
                          tk::BlendMode::Alpha);
  b.renderer->endFrame();
  b.renderer->flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Backend& b = backend();
  loadAndDraw(b, data, size);
  const std::vector<std::uint8_t> mended = withCrcsMended(data, size);
  if (!std::equal(mended.begin(), mended.end(), data)) loadAndDraw(b, mended.data(), mended.size());
  return 0;
}
