// Reduces a picture to at most 256 colours when that leaves it looking the same, so it can be
// stored as a much smaller indexed PNG.
#pragma once

#include <optional>

#include "image.h"

namespace assets {

// The picture with at most 256 distinct RGBA values, or nothing when the nearest such picture
// differs visibly: a mean error above 0.6, more than one value in a thousand off by more than
// 12, or any value off by more than 48 (premultiplied channel values of 0..255). The rare
// large errors fall on anti-aliased edge pixels. Deterministic for a given picture.
std::optional<Image> reduceToPalette(const Image& image);

}  // namespace assets
