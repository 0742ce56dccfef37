// Cuts one level's picture into the files the play scene loads: the guide picture
// "L<n>_bg.png", nine big parts (board size, centred on their board points) and nine small
// parts (half size, cropped to the piece, for the tray).
#pragma once

#include <string>

#include "image.h"
#include "jigsaw_cut.h"
#include "svg_document.h"

namespace assets {

// Draws the picture with its cut line, in picture pixels (648 x 576 user units).
void drawCutPicture(cairo_t* cr, const SvgDocument& picture, const JigsawCut& cut);

// Writes the 19 files of `level` into `outDir`; returns the guide picture.
Image writeLevelArt(const SvgDocument& picture, int level, const std::string& outDir);

}  // namespace assets
