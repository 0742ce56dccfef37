// One SVG source file, parsed once and drawn as often as needed.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace assets {

class SvgDocument {
 public:
  // Throws std::runtime_error when the file cannot be read or parsed.
  explicit SvgDocument(const std::string& path);
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // The size the file asks for (width and height attributes, else its viewBox), in pixels.
  double width() const { return width_; }
  double height() const { return height_; }

  // Draws the document into the rectangle (0, 0, width(), height()) of the user space of `cr`.
  void draw(cairo_t* cr) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
  std::string path_;
  double width_ = 0, height_ = 0;
};

}  // namespace assets
