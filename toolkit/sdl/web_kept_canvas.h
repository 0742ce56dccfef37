// A browser canvas that keeps its pixels: a WebGL context made with preserveDrawingBuffer still
// holds the last frame after the page has shown it, so the next one only needs its changed
// parts copied onto it from the picture the renderer keeps, not the whole picture.
#pragma once

struct SDL_Renderer;

namespace tk::sdl {

// Asks for WebGL contexts that keep their drawing buffer; called before the window is made.
void keepCanvasDrawingBuffer();

// Whether `renderer` is SDL's WebGL renderer and its canvas kept its drawing buffer.
bool canvasKeepsDrawingBuffer(SDL_Renderer* renderer);

}  // namespace tk::sdl
