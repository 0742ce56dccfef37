// The page's program: the game over the browser frame loop, with the preloaded assets.
#include <memory>

#include "app/GameApplication.h"
#include "toolkit/sdl/web_runner.h"

int main() {
  // Constructing the application registers it; it lives as long as the page.
  std::make_unique<GameApplication>().release();
  return tk::sdl::runInBrowser(tk::sdl::WebRunOptions{});
}
