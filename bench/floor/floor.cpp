/*
 * Opens a window fitted to the first display and animates it until the time runs out or a quit
 * event arrives. The size is worked out once, after SDL starts, and each frame reuses it. The
 * caller's thread does all the work and is blocked until the end.
 */
#include "floor.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

SDL_Point windowSize() {
  const float frameW = 1080, frameH = 1920;
  SDL_Rect usable{0, 0, int(frameW), int(frameH)};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  // A usable area of 1920x1040 gives 0.92 * 1040 / 1920 = 0.498, so a 538x957 window; the 1.0 cap
  // prevents enlargement.
  const float fit =
      std::min({1.0f, 0.92f * float(usable.w) / frameW, 0.92f * float(usable.h) / frameH});
  return {int(std::lround(frameW * fit)), int(std::lround(frameH * fit))};
}

void drawFrame(SDL_Renderer* renderer, SDL_Point size, int frame) {
  SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
  SDL_RenderClear(renderer);
  for (int i = 0; i < 4; ++i) {
    // Rectangle i moves 3 * (i + 1) pixels a frame and wraps at the width; the max avoids a modulo
    // by zero.
    const int x = (frame * (i + 1) * 3) % std::max(1, size.x);
    const SDL_Rect r{x, size.y / 5 * (i + 1) - 40, 80, 80};
    SDL_SetRenderDrawColor(renderer, Uint8(60 * i + 40), 200, Uint8(220 - 50 * i), 255);
    SDL_RenderFillRect(renderer, &r);
  }
  SDL_RenderPresent(renderer);
}

}  // namespace

int runFloor(double seconds) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "floor: no display (%s)\n", SDL_GetError());
    return 1;
  }
  const SDL_Point size = windowSize();
  SDL_Window* window =
      SDL_CreateWindow("Ninepiece-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                       size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "floor: no window (%s)\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  const auto frameTime =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  const auto started = Clock::now();
  const auto end =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  auto due = started;
  bool running = true;
  for (int frame = 0; running && Clock::now() < end; ++frame) {
    SDL_Event event;
    // A quit still lets this frame be drawn and slept out.
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) running = false;
    drawFrame(renderer, size, frame);
    if (frame == 0) {
      std::fprintf(stderr, "floor: first frame presented\n");
      std::fflush(stderr);
    }
    // Stepping from the last deadline, not from now, keeps oversleep from adding up; after a slow
    // frame, sleeps return at once until the schedule is caught up.
    due += frameTime;
    std::this_thread::sleep_until(due);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
