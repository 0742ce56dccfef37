#include "toolkit/core/view.h"

#include <cmath>

namespace tk {

std::unique_ptr<View> View::create(const ViewSettings& settings, const std::string& name) {
  return std::make_unique<View>(name, settings.defaultFrame);
}

void View::setSurfaceAttributes(ViewSettings& settings, const SurfaceAttributes& attrs) {
  settings.surface = attrs;
}

View::View(std::string name, Size framePixels) : name_(std::move(name)), frame_(framePixels) {
  recompute();
}

void View::setFrameSize(Size pixels) {
  frame_ = pixels;
  recompute();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
  requested_ = {width, height};
  hasDesign_ = width > 0 && height > 0;
  recompute();
}

void View::recompute() {
  if (!hasDesign_ || frame_.width <= 0 || frame_.height <= 0) {
    design_ = hasDesign_ ? requested_ : frame_;
    visible_ = design_;
    scale_ = 1;
    return;
  }
  design_ = requested_;
  scale_ = frame_.height / requested_.height;
  // In double, and with a hair of tolerance, so that an exact quotient is not pushed up a
  // whole point by rounding error.
  double width = static_cast<double>(frame_.width) * requested_.height / frame_.height;
  visible_ = {static_cast<float>(std::ceil(width - 1e-6)), requested_.height};
}

}  // namespace tk
