// The interface pictures: one SVG per image, drawn at its own size.
#pragma once

#include <string>
#include <vector>

namespace assets {

// The image names the game loads (without ".png"), plus the particle texture.
const std::vector<std::string>& uiImageNames();

// Renders `<name>.svg` from `uiDir` (or from `placeholderDir` while the real one is missing)
// to `<outDir>/<name>.png`.
void writeUiImage(const std::string& name, const std::string& uiDir,
                  const std::string& placeholderDir, const std::string& outDir);

}  // namespace assets
