/*
 * Moves pixels out of cairo into plain straight-alpha images and trims them to what is visible.
 * The centred crop builds on the tight one: it takes the content's offset and size from there,
 * then copies from the untrimmed input. Crops return new images and leave their input unchanged.
 */
#include "image.h"

#include <algorithm>

namespace assets {

Image imageFromSurface(cairo_surface_t* surface) {
  // Finishes any pending drawing before the pixels are read directly.
  cairo_surface_flush(surface);
  Image image;
  image.width = cairo_image_surface_get_width(surface);
  image.height = cairo_image_surface_get_height(surface);
  image.rgba.resize(std::size_t(image.width) * image.height * 4);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t argb = row[x];
      const unsigned a = argb >> 24;
      std::uint8_t* out = image.at(x, y);
      // Transparent pixels carry no recoverable colour, and dividing by their alpha would be a
      // division by zero.
      if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      // Rounds to nearest and caps at 255. Low alpha loses precision: 200 stored as 100 at alpha
      // 128 comes back as 199, while opaque colours are exact.
      auto unpremultiply = [a](unsigned c) {
        return std::uint8_t(std::min(255u, (c * 255 + a / 2) / a));
      };
      out[0] = unpremultiply((argb >> 16) & 0xff);
      out[1] = unpremultiply((argb >> 8) & 0xff);
      out[2] = unpremultiply(argb & 0xff);
      out[3] = std::uint8_t(a);
    }
  }
  return image;
}

Image cropToContent(const Image& image, int* offsetX, int* offsetY) {
  // The bounds start inverted so that the first visible pixel sets all four; x1 still at -1
  // afterwards means none was found.
  int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y)[3] != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // Gives a 1 x 1 result at offset (0, 0). The bounds check in the copy below keeps that pixel
  // transparent even when the input has no pixels at all.
  if (x1 < 0) x0 = y0 = x1 = y1 = 0;
  Image out;
  out.width = x1 - x0 + 1;
  out.height = y1 - y0 + 1;
  out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (x0 + x < image.width && y0 + y < image.height)
        std::copy_n(image.at(x0 + x, y0 + y), 4, out.at(x, y));
  if (offsetX) *offsetX = x0;
  if (offsetY) *offsetY = y0;
  return out;
}

Image cropCentredOn(const Image& image, int centreX, int centreY) {
  int x0 = 0, y0 = 0;
  const Image content = cropToContent(image, &x0, &y0);
  // The larger distance from the centre to either content edge wins. Content 30 wide from x = 10
  // with centre 20 gives max(10, 20) = 20, so the result is 40 wide. The size is always even,
  // which puts the centre on a pixel corner.
  const int halfWidth = std::max(centreX - x0, x0 + content.width - centreX);
  const int halfHeight = std::max(centreY - y0, y0 + content.height - centreY);
  Image out;
  out.width = 2 * halfWidth;
  out.height = 2 * halfHeight;
  out.rgba.assign(std::size_t(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // The centred rectangle can reach past the input; pixels there stay transparent.
      const int sx = centreX - halfWidth + x, sy = centreY - halfHeight + y;
      if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height)
        std::copy_n(image.at(sx, sy), 4, out.at(x, y));
    }
  return out;
}

}  // namespace assets
