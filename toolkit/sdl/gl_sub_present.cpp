/*
 * Shows frames by copying one box of the GL back buffer to the window, and falls back to swapping
 * while the buffer's size is in doubt. A probe first loads GLX at run time and gives up with
 * nullptr at the first thing it misses. After that each frame runs as beginFrame, the drawing,
 * then show, in that order, because show compares the server's size with the one beginFrame noted.
 * A swap makes the size unknown again, and a frame whose size matches before and after its drawing
 * makes it known.
 */
#include "toolkit/sdl/gl_sub_present.h"

#include <SDL.h>

#include <cstring>

#include "toolkit/core/log.h"

namespace tk::sdl {

// The few GLX entry points used, from libGL.so.1 (opaque pointers in place of Xlib's types,
// so that nothing links against GL or X).
struct GlSubPresent::Glx {
  using GetCurrentDisplay = void* (*)();
  using GetCurrentDrawable = unsigned long (*)();
  using GetCurrentContext = void* (*)();
  using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
  using GetClientString = const char* (*)(void* display, int name);
  using QueryServerString = const char* (*)(void* display, int screen, int name);
  using GetProcAddress = void* (*)(const unsigned char* name);
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int w, int h);
  using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute,
                                 unsigned* value);

  // The function pointers below point into this library, so they die with it. Early returns while
  // probing unload it here too.
  ~Glx() {
    if (library) SDL_UnloadObject(library);
  }

  void* library = nullptr;
  GetCurrentDisplay getCurrentDisplay = nullptr;
  GetCurrentDrawable getCurrentDrawable = nullptr;
  CopySubBuffer copySubBuffer = nullptr;
  QueryDrawable queryDrawable = nullptr;
};

namespace {

constexpr int kGlxExtensions = 3;   // GLX_EXTENSIONS
constexpr int kGlxScreen = 0x800C;  // GLX_SCREEN
constexpr int kGlxWidth = 0x801D;   // GLX_WIDTH
constexpr int kGlxHeight = 0x801E;  // GLX_HEIGHT
// Frames after a swap in which another frame is asked for; beyond them (a window whose size
// never settles), frames are still shown by swapping, only when they come anyway.
constexpr int kSettlingFrames = 30;
constexpr const char* kExtension = "GLX_MESA_copy_sub_buffer";

// Gives null for a name the library lacks; the caller checks the pointers together before using
// them.
template <typename F>
F load(void* library, const char* name) {
  return reinterpret_cast<F>(SDL_LoadFunction(library, name));
}

}  // namespace

// Looks at each hit's neighbours, so a longer name that contains `name` does not count. For "ab"
// in "abc ab", the hit at 0 is followed by 'c' and fails; the search goes on from 2 and the hit at
// 4 passes. `name` must not be null; a null `list` or an empty `name` gives false.
bool listsExtension(const char* list, const char* name) {
  const std::size_t length = std::strlen(name);
  if (!list || length == 0) return false;
  for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
    const bool starts = at == list || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

// In an output 600 high, a part with y 20 and h 50 gets y 600 - 20 - 50 = 530. A part wholly
// outside gives an empty rect.
SDL_Rect toGlWindowRect(const SDL_Rect& part, SDL_Point output) {
  const SDL_Rect whole{0, 0, output.x, output.y};
  SDL_Rect clipped{};
  if (!SDL_IntersectRect(&part, &whole, &clipped)) return {};
  return {clipped.x, output.y - clipped.y - clipped.h, clipped.w, clipped.h};
}

std::unique_ptr<GlSubPresent> GlSubPresent::forRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  const char* video = SDL_GetCurrentVideoDriver();
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0 || !video ||
      SDL_strcmp(video, "x11") != 0)
    return nullptr;
  auto glx = std::make_unique<Glx>();
  glx->library = SDL_LoadObject("libGL.so.1");
  if (!glx->library) return nullptr;
  glx->getCurrentDisplay = load<Glx::GetCurrentDisplay>(glx->library, "glXGetCurrentDisplay");
  glx->getCurrentDrawable = load<Glx::GetCurrentDrawable>(glx->library, "glXGetCurrentDrawable");
  glx->queryDrawable = load<Glx::QueryDrawable>(glx->library, "glXQueryDrawable");
  auto getCurrentContext = load<Glx::GetCurrentContext>(glx->library, "glXGetCurrentContext");
  auto queryContext = load<Glx::QueryContext>(glx->library, "glXQueryContext");
  auto clientString = load<Glx::GetClientString>(glx->library, "glXGetClientString");
  auto serverString = load<Glx::QueryServerString>(glx->library, "glXQueryServerString");
  auto procAddress = load<Glx::GetProcAddress>(glx->library, "glXGetProcAddressARB");
  if (!glx->getCurrentDisplay || !glx->getCurrentDrawable || !glx->queryDrawable ||
      !getCurrentContext || !queryContext || !clientString || !serverString || !procAddress)
    return nullptr;

  // The renderer's context is current once it has drawn; an EGL context leaves GLX's empty.
  SDL_RenderFlush(renderer);
  void* display = glx->getCurrentDisplay();
  void* context = getCurrentContext();
  int screen = 0;
  if (!display || !context || !glx->getCurrentDrawable() ||
      queryContext(display, context, kGlxScreen, &screen) != 0)
    return nullptr;
  // The entry point alone proves nothing: glXGetProcAddress may return a pointer for a function
  // that is not supported. Both lists are therefore checked before it is asked for.
  if (!listsExtension(clientString(display, kGlxExtensions), kExtension) ||
      !listsExtension(serverString(display, screen, kGlxExtensions), kExtension))
    return nullptr;
  glx->copySubBuffer = reinterpret_cast<Glx::CopySubBuffer>(
      procAddress(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
  if (!glx->copySubBuffer) return nullptr;
  tk::log("renderer: frames are shown by copying their changed parts (%s)", kExtension);
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<GlSubPresent>(new GlSubPresent(renderer, std::move(glx)));
}

GlSubPresent::GlSubPresent(SDL_Renderer* renderer, std::unique_ptr<Glx> glx)
    : renderer_(renderer), glx_(std::move(glx)) {}

// Defined here because destroying the unique_ptr needs the complete Glx, which the header only
// declares.
GlSubPresent::~GlSubPresent() = default;

// Gives 0 x 0 when no GLX display or drawable is current, which matches no real output, so the
// buffer then counts as unsized.
SDL_Point GlSubPresent::serverSize() const {
  void* display = glx_->getCurrentDisplay();
  const unsigned long drawable = glx_->getCurrentDrawable();
  unsigned w = 0, h = 0;
  if (display && drawable) {
    glx_->queryDrawable(display, drawable, kGlxWidth, &w);
    glx_->queryDrawable(display, drawable, kGlxHeight, &h);
  }
  return {int(w), int(h)};
}

// Both flags change together: after a swap the old size is worthless until a later draw has sized
// the buffer and show has confirmed it.
void GlSubPresent::swap() {
  SDL_RenderPresent(renderer_);
  swapped_ = true;
  sized_ = false;
}

// A resize from 800x600 to 1024x768 fails the first test, swaps the last picture out once so that
// the coming draw sizes the buffer, and notes the server's size before that draw.
bool GlSubPresent::beginFrame(SDL_Point output) {
  if (sized_ && size_.x == output.x && size_.y == output.y) return true;
  sized_ = false;
  // Before anything was shown, the back buffer holds nothing worth showing: this frame is
  // shown by a swap instead.
  if (!swapped_ && shownOnce_) swap();
  // Without a swap before this draw the buffer is not sized afresh, so -1 stands in as a size that
  // no output has.
  before_ = swapped_ ? serverSize() : SDL_Point{-1, -1};
  return false;
}

// After 30 swaps in a row this turns false, and it stays so until a frame shown by copying sets
// the count back to 0.
bool GlSubPresent::settling() const { return swapsInARow_ > 0 && swapsInARow_ <= kSettlingFrames; }

void GlSubPresent::show(const std::vector<SDL_Rect>& parts, SDL_Point output) {
  SDL_RenderFlush(renderer_);
  shownOnce_ = true;
  if (!sized_) {
    // This frame's drawing sized the buffer if a swap came before it; the server's size
    // before and after the drawing tells which size that was.
    const SDL_Point after = serverSize();
    // All three conditions are needed: a swap so that this drawing sized the buffer, and the
    // frame's size on both sides of it, since a window resized in between could have left either
    // size. The very first frame fails for want of a swap and is swapped itself; the second can
    // pass.
    const bool sized = swapped_ && before_.x == output.x && before_.y == output.y &&
                       after.x == output.x && after.y == output.y;
    // Cleared because this frame's drawing has used up the swap; the swap below sets it again.
    swapped_ = false;
    if (!sized) {
      swap();
      ++swapsInARow_;
      return;
    }
    sized_ = true;
    size_ = output;
    swapsInARow_ = 0;
  }
  void* display = glx_->getCurrentDisplay();
  const unsigned long drawable = glx_->getCurrentDrawable();
  if (!display || !drawable) return;
  // No parts means the whole output, whereas parts that are all empty leave an empty box and
  // nothing is copied.
  SDL_Rect box = parts.empty() ? SDL_Rect{0, 0, output.x, output.y} : SDL_Rect{};
  for (const SDL_Rect& part : parts) SDL_UnionRect(&box, &part, &box);  // empty rects add nothing
  const SDL_Rect gl = toGlWindowRect(box, output);
  if (!SDL_RectEmpty(&gl)) glx_->copySubBuffer(display, drawable, gl.x, gl.y, gl.w, gl.h);
}

}  // namespace tk::sdl
