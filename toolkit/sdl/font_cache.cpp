/*
 * Opens fonts on demand and shares each by path and point size; when SDL_ttf did not start, every
 * lookup gives null without a report.
 */
#include "toolkit/sdl/font_cache.h"

#include <SDL_ttf.h>

#include <utility>

#include "toolkit/core/log.h"

namespace tk::sdl {

FontCache::FontCache(Report reportBad) : reportBad_(std::move(reportBad)) {
  ready_ = TTF_Init() == 0;
  if (!ready_) tk::log("text: SDL_ttf did not start (%s)", TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts must close before TTF_Quit, which may shut down the library they use.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ready_) TTF_Quit();
}

// Callers share the returned pointer and must not close it; the destructor does.
TTF_Font* FontCache::font(const std::string& path, int pointSize) {
  if (!ready_ || failed_.count(path)) return nullptr;
  auto key = std::make_pair(path, pointSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* opened = TTF_OpenFont(path.c_str(), pointSize);
  if (!opened) {
    // A broken file fails at every size: remember the file, not the size.
    failed_.insert(path);
    reportBad_(path, TTF_GetError());
    return nullptr;
  }
  fonts_.emplace(key, opened);
  return opened;
}

}  // namespace tk::sdl
