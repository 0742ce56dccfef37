// Open TrueType fonts, one per (file, point size), kept until the cache goes. A font that
// will not open is reported once and not tried again.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

struct _TTF_Font;

namespace tk::sdl {

class FontCache {
 public:
  // Reports a font that will not open through `reportBad` (path, why).
  using Report = std::function<void(const std::string& path, const std::string& why)>;
  explicit FontCache(Report reportBad);  // starts SDL_ttf (reference counted)
  ~FontCache();                          // closes every font, then stops SDL_ttf
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at `path` in `pointSize`, or nullptr (logged once per file) when it cannot open.
  _TTF_Font* font(const std::string& path, int pointSize);
  std::size_t openCount() const { return fonts_.size(); }

 private:
  Report reportBad_;
  bool ready_ = false;
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
  std::set<std::string> failed_;
};

}  // namespace tk::sdl
