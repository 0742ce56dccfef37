// SDL's WebGL renderer checks a render target's framebuffer every time it draws into one, and in
// a browser each check is a round trip that waits for the GPU process to finish every command
// sent before it: with the picture kept in a target, one wait for the whole last frame, every
// frame. A framebuffer with a given texture on it is complete once, so it is asked once.
#pragma once

namespace tk::sdl {

// Makes the canvas's WebGL context answer a framebuffer check from the earlier answer for the
// same framebuffer with the same colour texture (complete ones only; anything else is asked
// again). Call once SDL's renderer has made the context.
void rememberCompleteFramebuffers();

}  // namespace tk::sdl
