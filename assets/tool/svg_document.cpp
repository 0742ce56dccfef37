/*
 * Loads an SVG through librsvg, settles its size in pixels once, and draws it at that size on a
 * cairo context. Failures become exceptions carrying the path.
 */
#include "svg_document.h"

#include <librsvg/rsvg.h>

#include <stdexcept>

namespace assets {

struct SvgDocument::Handle {
  RsvgHandle* rsvg = nullptr;
  // The handle's owner is already built when the constructor body runs, so this also releases the
  // document if a later size check throws.
  ~Handle() {
    if (rsvg) g_object_unref(rsvg);
  }
};

SvgDocument::SvgDocument(const std::string& path)
    : handle_(std::make_unique<Handle>()), path_(path) {
  GError* error = nullptr;
  handle_->rsvg = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle_->rsvg) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot read " + path + ": " + why);
  }
  // Set before the size is asked for, since physical units depend on it: one inch becomes 96
  // pixels.
  rsvg_handle_set_dpi(handle_->rsvg, 96.0);
  gdouble w = 0, h = 0;
  // This fails when the size is given as percentages; the viewBox then supplies it.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_->rsvg, &w, &h)) {
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle_->rsvg, nullptr, nullptr, nullptr, nullptr,
                                         &hasViewBox, &viewBox);
    if (!hasViewBox) throw std::runtime_error(path + " has neither a size nor a viewBox");
    w = viewBox.width;
    h = viewBox.height;
  }
  if (w <= 0 || h <= 0) throw std::runtime_error(path + " has an empty size");
  width_ = w;
  height_ = h;
}

SvgDocument::~SvgDocument() = default;

void SvgDocument::draw(cairo_t* cr) const {
  // The viewport starts at the origin, so callers position and scale the drawing through the
  // context's transformation.
  const RsvgRectangle viewport{0, 0, width_, height_};
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle_->rsvg, cr, &viewport, &error)) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("cannot draw " + path_ + ": " + why);
  }
}

}  // namespace assets
