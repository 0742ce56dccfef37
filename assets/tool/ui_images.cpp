/*
 * Renders each named interface SVG to a PNG of the same name, taking the placeholder drawing only
 * when the real file does not exist.
 */
#include "ui_images.h"

#include <cmath>
#include <filesystem>

#include "cairo_util.h"
#include "png_file.h"
#include "svg_document.h"

namespace assets {

const std::vector<std::string>& uiImageNames() {
  static const std::vector<std::string> names{
      "mainscreen_bg_1", "levelscreen_bg", "playarea_bg",    "tittle",
      "Main_PLAY",       "home",           "RestartBtn",     "pauseBtn",
      "sound_on",        "sound_off",      "nextBtn",        "prevBtn",
      "next2_btn",       "Refresh",        "popup_pause",    "time",
      "popup_bg",        "TIME-UP",        "level-complete", "dot",
      "particle",
  };
  return names;
}

void writeUiImage(const std::string& name, const std::string& uiDir,
                  const std::string& placeholderDir, const std::string& outDir) {
  std::string source = uiDir + "/" + name + ".svg";
  if (!std::filesystem::exists(source)) source = placeholderDir + "/" + name + ".svg";
  const SvgDocument svg(source);
  // Rounds up so a fractional edge is not cut off, while the small allowance keeps rounding noise
  // from adding a pixel: 100.4 gives 101, but 100.0000001 gives 100.
  Canvas canvas(int(std::ceil(svg.width() - 1e-6)), int(std::ceil(svg.height() - 1e-6)));
  svg.draw(canvas.cr.get());
  writePng(outDir + "/" + name + ".png", imageFromSurface(canvas.surface.get()));
}

}  // namespace assets
