// Showing parts of the back buffer: the extension is found only as a whole name in GLX's
// lists, parts are flipped to GL's bottom-left origin and clipped to the window, and a
// renderer that is not SDL's "opengl" one on X11 keeps its usual way of presenting.
#include <gtest/gtest.h>

#include <SDL.h>

#include "toolkit/sdl/gl_sub_present.h"

namespace {

using tk::sdl::listsExtension;
using tk::sdl::toGlWindowRect;

TEST(GlSubPresent, ExtensionMustBeAWholeNameInTheList) {
  const char* name = "GLX_MESA_copy_sub_buffer";
  struct Case {
    const char* list;
    bool found;
  } cases[] = {
      {"GLX_MESA_copy_sub_buffer", true},
      {"GLX_ARB_create_context GLX_MESA_copy_sub_buffer GLX_SGI_swap_control", true},
      {"GLX_ARB_create_context GLX_MESA_copy_sub_buffer ", true},
      {"GLX_MESA_copy_sub_buffer_extra GLX_ARB_fbconfig_float", false},
      {"XGLX_MESA_copy_sub_buffer", false},
      // A longer name first, the exact one after it.
      {"GLX_MESA_copy_sub_buffer2 GLX_MESA_copy_sub_buffer", true},
      {"GLX_ARB_create_context", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(listsExtension(c.list, name), c.found) << (c.list ? c.list : "(no list)");
}

TEST(GlSubPresent, PartsAreFlippedToGlOriginAndClippedToTheWindow) {
  const SDL_Point output{559, 994};
  struct Case {
    SDL_Rect part, gl;
  } cases[] = {
      {{100, 100, 39, 26}, {100, 868, 39, 26}}, {{0, 0, 559, 994}, {0, 0, 559, 994}},
      {{0, 0, 10, 1}, {0, 993, 10, 1}},       // the top row is GL's last
      {{0, 993, 10, 1}, {0, 0, 10, 1}},       // the bottom row is GL's first
      {{-5, -5, 20, 20}, {0, 979, 15, 15}},   // over the top left corner
      {{550, 980, 40, 40}, {550, 0, 9, 14}},  // over the bottom right corner
      {{600, 100, 10, 10}, {0, 0, 0, 0}},     // wholly outside
  };
  for (const Case& c : cases) {
    const SDL_Rect gl = toGlWindowRect(c.part, output);
    EXPECT_TRUE(gl.x == c.gl.x && gl.y == c.gl.y && gl.w == c.gl.w && gl.h == c.gl.h)
        << c.part.x << "," << c.part.y << " " << c.part.w << "x" << c.part.h << " gave " << gl.x
        << "," << gl.y << " " << gl.w << "x" << gl.h;
  }
}

TEST(GlSubPresent, OnlySdlsOpenGlRendererOnX11ShowsParts) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(software, nullptr);
  EXPECT_EQ(tk::sdl::GlSubPresent::forRenderer(software), nullptr);
  SDL_DestroyRenderer(software);
  SDL_FreeSurface(surface);
}

}  // namespace
