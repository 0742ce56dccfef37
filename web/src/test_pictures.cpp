// The picture hook of the test page (linked into page-test/ only): an asset decoded the way
// the game decodes it, for the Playwright test to compare with the browser's own decode.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/sdl/surface_upload.h"
#include "web/src/web_runner.h"

namespace {

// The last picture decoded; the test reads its pixels before it asks for the next.
std::unique_ptr<tk::DecodedImage> last;

}  // namespace

extern "C" {

// Decodes the named asset through the renderer, as JSON: the address of its pixels
// (ARGB8888, rows packed, width * height * 4 bytes) and its size, or {} when it is not decoded.
EMSCRIPTEN_KEEPALIVE const char* ninepiece_test_decode(const char* name) {
  static char json[96];
  std::snprintf(json, sizeof json, "{}");
  last.reset();
  tk::Director* director = tk::sdl::pageDirector();
  tk::Renderer* renderer = director ? director->renderer() : nullptr;
  if (!renderer) return json;
  last = renderer->decodeImage(director->assets().path(name));
  const auto* decoded = dynamic_cast<const tk::sdl::DecodedSurface*>(last.get());
  if (!decoded || decoded->surface->pitch != decoded->surface->w * 4) return json;
  std::snprintf(
      json, sizeof json, "{\"pixels\":%lu,\"w\":%d,\"h\":%d}",
      static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(decoded->surface->pixels)),
      decoded->surface->w, decoded->surface->h);
  return json;
}

}  // extern "C"
