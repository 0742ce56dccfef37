#include "toolkit/sdl/web_kept_canvas.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

namespace tk::sdl {

void keepCanvasDrawingBuffer() {
  // SDL makes its context through emscripten's EGL, which takes its WebGL attributes from here.
  EM_ASM({
    if (typeof EGL == 'object') EGL.contextAttributes['preserveDrawingBuffer'] = true;
  });
}

bool canvasKeepsDrawingBuffer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strcmp(info.name, "opengles2") != 0)
    return false;
  // The canvas hands out only the context it has, of either WebGL version.
  return EM_ASM_INT({
           var canvas = Module['canvas'];
           var gl = canvas && (canvas.getContext('webgl') || canvas.getContext('webgl2'));
           var attributes = gl && gl.getContextAttributes();
           return attributes && attributes['preserveDrawingBuffer'] ? 1 : 0;
         }) != 0;
}

}  // namespace tk::sdl
