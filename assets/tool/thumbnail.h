// The level-selection card of one level: its picture on a rounded card with a soft frame.
#pragma once

#include "image.h"
#include "svg_document.h"

namespace assets {

// Card size in pixels (= design points). The level-selection grid has room for at most
// 186 x 250 without touching a neighbour or the page buttons.
inline constexpr int kThumbnailWidth = 186;
inline constexpr int kThumbnailHeight = 172;

Image renderThumbnail(const SvgDocument& picture, int level);

}  // namespace assets
