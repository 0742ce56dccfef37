#include "toolkit/sdl/web_framebuffer_checks.h"

#include <emscripten/emscripten.h>

namespace tk::sdl {

void rememberCompleteFramebuffers() {
  // The renderer's targets keep their texture's size and format from creation on, so a
  // framebuffer with one of them attached stays complete. Binding and attaching are followed
  // here, on the context itself, as emscripten's GL calls go through it; a renderbuffer
  // attached forgets what was known of that framebuffer.
  EM_ASM({
    var gl = typeof GLctx == 'object' ? GLctx : null;
    if (!gl || gl.framebufferChecksRemembered) return;
    gl.framebufferChecksRemembered = true;
    var bind = gl.bindFramebuffer.bind(gl);
    var attach = gl.framebufferTexture2D.bind(gl);
    var attachBuffer = gl.framebufferRenderbuffer.bind(gl);
    var check = gl.checkFramebufferStatus.bind(gl);
    var bound = null;
    var colour = new WeakMap();    // framebuffer: the texture on its colour attachment
    var complete = new WeakMap();  // framebuffer: the textures it was complete with
    gl.bindFramebuffer = function(target, framebuffer) {
      bind(target, framebuffer);
      if (target == gl.FRAMEBUFFER) bound = framebuffer;
    };
    gl.framebufferTexture2D = function(target, attachment, textureTarget, texture, level) {
      attach(target, attachment, textureTarget, texture, level);
      if (!bound || attachment != gl.COLOR_ATTACHMENT0) return;
      if (target == gl.FRAMEBUFFER && level == 0 && texture)
        colour.set(bound, texture);
      else
        colour.delete(bound);
    };
    gl.framebufferRenderbuffer = function(target, attachment, renderbufferTarget, renderbuffer) {
      attachBuffer(target, attachment, renderbufferTarget, renderbuffer);
      if (bound) complete.delete(bound);
    };
    gl.checkFramebufferStatus = function(target) {
      var texture = target == gl.FRAMEBUFFER && bound ? colour.get(bound) : null;
      var known = texture ? complete.get(bound) : null;
      if (known && known.has(texture)) return gl.FRAMEBUFFER_COMPLETE;
      var status = check(target);
      if (texture && status == gl.FRAMEBUFFER_COMPLETE) {
        if (!known) complete.set(bound, known = new WeakSet());
        known.add(texture);
      }
      return status;
    };
  });
}

}  // namespace tk::sdl
