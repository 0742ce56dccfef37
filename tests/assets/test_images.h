// Asset pictures as the game loads them (through SDL2_image), turned into plain straight-alpha
// RGBA for measuring, plus the sampling the cut tests need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace asset_test {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // straight alpha, row-major
  const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
  bool empty() const { return width == 0; }
};

// Premultiplied colour and coverage, each 0..1.
struct Sample {
  double r = 0, g = 0, b = 0, a = 0;
};

std::string assetPath(const std::string& name);

// Loads through IMG_Load; an empty picture when the file is missing or does not decode.
Picture loadPicture(const std::string& path);

// Bilinear sample at continuous pixel coordinates (pixel centres at +0.5); outside is empty.
Sample sampleAt(const Picture& p, double x, double y);

// Every file name the game loads.
std::vector<std::string> gameAssetNames();

}  // namespace asset_test
