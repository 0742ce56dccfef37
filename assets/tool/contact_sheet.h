// The contact sheet: every level's picture with its cut drawn over it in a clear line, on one
// page, for checking the art and the cut at a glance.
#pragma once

#include <string>
#include <vector>

#include "image.h"
#include "svg_document.h"

namespace assets {

// One level's tile: the picture at `scale` with its cut traced in white over a dark line.
Image renderSheetTile(const SvgDocument& picture, int level, double scale);

// Lays the tiles out six to a row, drawn at `scale` of their own size, and writes the sheet.
void writeContactSheet(const std::vector<Image>& tiles, double scale, const std::string& path);

}  // namespace assets
