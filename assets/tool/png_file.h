// Writes PNG files that depend only on their pixels: no time stamp, fixed compression.
#pragma once

#include <string>

#include "image.h"

namespace assets {

// Writes `image`; stored as an indexed (palette) PNG when it has at most 256 distinct colours
// or can be brought down to 256 without a visible change, otherwise as RGBA. Throws
// std::runtime_error when the file cannot be written. `forShipping` false: a picture for checking
// only, written quickly (full colour, light compression).
void writePng(const std::string& path, const Image& image, bool forShipping = true);

}  // namespace assets
