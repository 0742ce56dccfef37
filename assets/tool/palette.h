// Reduces a picture to at most 256 colours when that leaves it looking the same, so it can be
// stored as a much smaller indexed PNG.
#pragma once

#include <optional>

#include "image.h"

namespace assets {

// The picture with at most 256 distinct RGBA values, or nothing when the nearest such picture
// differs visibly: mean error above `meanLimit` or any pixel off by more than `worstLimit`
// (premultiplied channel values of 0..255). Deterministic for a given picture.
std::optional<Image> reduceToPalette(const Image& image, double meanLimit = 0.6, int worstLimit = 20);

}  // namespace assets
