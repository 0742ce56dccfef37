// Pictures for the README of how the finished screens will look, put together from the
// finished asset files at the positions the screens use.
#pragma once

#include <string>

namespace assets {

// Writes "play_screen.png" (level 1, half solved) and "level_selection.png" into `docsDir`,
// reading the pictures from `assetDir`. Drawn at half size to stay small.
void writeScreenMockups(const std::string& assetDir, const std::string& docsDir);

}  // namespace assets
