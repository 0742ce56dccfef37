/*
 * Decodes picture files into tightly packed pixels, reads colours between those pixels, and builds
 * the list of expected asset names. A name becomes a path in assetPath, loadPicture turns that
 * path into a Picture, and sampleAt measures it. A failed load gives an empty Picture, which
 * sampleAt reads as zero everywhere.
 */
#include "test_images.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>

namespace asset_test {

std::string assetPath(const std::string& name) {
  return std::string(NINEPIECE_ASSET_DIR) + "/" + name;
}

Picture loadPicture(const std::string& path) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return p;
  SDL_Surface* rgba =
      SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
  SDL_FreeSurface(loaded);
  if (!rgba) return p;
  p.width = rgba->w;
  p.height = rgba->h;
  p.rgba.resize(std::size_t(p.width) * p.height * 4);
  for (int y = 0; y < p.height; ++y) {
    // Rows are copied one at a time because SDL may pad them: the pitch can exceed width * 4,
    // while the target has no gaps.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
    std::copy(row, row + std::size_t(p.width) * 4, p.rgba.begin() + std::size_t(y) * p.width * 4);
  }
  SDL_FreeSurface(rgba);
  return p;
}

Sample sampleAt(const Picture& p, double x, double y) {
  // Shifts to pixel-centre coordinates: x = 2.5 falls wholly on pixel 2, while x = 3.0 takes half
  // each from pixels 2 and 3.
  const double fx = x - 0.5, fy = y - 0.5;
  const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  Sample s;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const int px = x0 + dx, py = y0 + dy;
      // Weights are not rescaled for skipped neighbours, so the picture fades at its border: at x
      // = 0 pixel 0 counts only half.
      if (px < 0 || py < 0 || px >= p.width || py >= p.height) continue;
      const double w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
      const std::uint8_t* c = p.at(px, py);
      const double a = c[3] / 255.0;
      // Scaling by alpha keeps hidden colour in clear pixels from bleeding in.
      s.r += w * a * c[0] / 255.0;
      s.g += w * a * c[1] / 255.0;
      s.b += w * a * c[2] / 255.0;
      s.a += w * a;
    }
  return s;
}

std::vector<std::string> gameAssetNames() {
  std::vector<std::string> names{
      "mainscreen_bg_1.png",
      "levelscreen_bg.png",
      "playarea_bg.png",
      "tittle.png",
      "Main_PLAY.png",
      "home.png",
      "RestartBtn.png",
      "pauseBtn.png",
      "sound_on.png",
      "sound_off.png",
      "nextBtn.png",
      "prevBtn.png",
      "next2_btn.png",
      "Refresh.png",
      "popup_pause.png",
      "time.png",
      "popup_bg.png",
      "TIME-UP.png",
      "level-complete.png",
      "dot.png",
      "bg.plist",
      "Arial.ttf",
      "Button Tap.wav",
      "Bell.mp3",
      "level_complete.mp3",
      "news_intro.mp3",
  };
  // Level numbers are unpadded but part numbers have two digits; the 24 levels add 480 names.
  for (int n = 1; n <= 24; ++n) {
    names.push_back("levelscreen_L" + std::to_string(n) + ".png");
    names.push_back("L" + std::to_string(n) + "_bg.png");
    for (int k = 1; k <= 9; ++k) {
      char part[64];
      std::snprintf(part, sizeof part, "L%d_puzzle_small_parts_%02d.png", n, k);
      names.push_back(part);
      std::snprintf(part, sizeof part, "L%d_puzzle_big_parts_%02d.png", n, k);
      names.push_back(part);
    }
  }
  return names;
}

}  // namespace asset_test
