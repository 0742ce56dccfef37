#include "thumbnail.h"

#include <cmath>

#include "cairo_util.h"
#include "layout.h"

namespace assets {
namespace {

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
  constexpr double pi = 3.14159265358979323846;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

struct Colour {
  double r, g, b;
};

// One cheerful frame colour per card, repeating along a page.
constexpr Colour kFrames[] = {
    {1.00, 0.80, 0.30}, {0.45, 0.78, 1.00}, {1.00, 0.55, 0.62},
    {0.55, 0.85, 0.45}, {0.78, 0.62, 1.00}, {1.00, 0.65, 0.35},
};

}  // namespace

Image renderThumbnail(const SvgDocument& picture, int level) {
  Canvas canvas(kThumbnailWidth, kThumbnailHeight);
  cairo_t* cr = canvas.cr.get();
  const Colour frame = kFrames[(level - 1) % 6];
  const double w = kThumbnailWidth, h = kThumbnailHeight;

  // Card: a light gradient of the frame colour with a darker rim.
  roundedRectangle(cr, 1, 1, w - 2, h - 2, 20);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.55 + 0.45 * frame.r, 0.55 + 0.45 * frame.g,
                                   0.55 + 0.45 * frame.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, frame.r, frame.g, frame.b);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_set_source_rgb(cr, frame.r * 0.7, frame.g * 0.7, frame.b * 0.7);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // Picture, inset, with rounded corners, a soft shadow below and a white mat around it.
  const double inset = 10, pw = w - 2 * inset, ph = pw * kPictureHeight / kPictureWidth;
  const double px = inset, py = inset;
  for (int i = 3; i >= 1; --i) {
    roundedRectangle(cr, px - i * 0.5, py + i, pw + i, ph + i * 0.5, 12 + i);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
    cairo_fill(cr);
  }
  roundedRectangle(cr, px - 3, py - 3, pw + 6, ph + 6, 14);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  // Drawn whole, then cut to the rounded corners in one fill, so the corners stay crisp.
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_translate(cr, px, py);
  cairo_scale(cr, pw / picture.width(), ph / picture.height());
  picture.draw(cr);
  cairo_restore(cr);
  cairo_pop_group_to_source(cr);
  roundedRectangle(cr, px, py, pw, ph, 11);
  cairo_fill(cr);
  return imageFromSurface(canvas.surface.get());
}

}  // namespace assets
