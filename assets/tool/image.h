// A plain straight-alpha RGBA image, and the bridge from cairo's premultiplied surfaces.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace assets {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // row-major, 4 bytes a pixel, straight (not premultiplied)

  std::uint8_t* at(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
  const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// Copies an ARGB32 surface out of cairo, undoing the premultiplication.
Image imageFromSurface(cairo_surface_t* surface);

// Crops to the smallest rectangle holding every pixel with alpha above zero (keeps one pixel
// for an empty image). Returns the offset of the crop in the original.
Image cropToContent(const Image& image, int* offsetX = nullptr, int* offsetY = nullptr);

// Crops to the smallest rectangle centred on pixel corner (centreX, centreY) that holds every
// pixel with alpha above zero.
Image cropCentredOn(const Image& image, int centreX, int centreY);

}  // namespace assets
