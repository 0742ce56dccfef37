// The drawing view: the frame in pixels and the design resolution mapped onto it.
//
// Fixed-height policy: one scale factor, frame height / design height, for both axes; the
// visible height is the design height and the visible width is frame width / factor,
// rounded up to a whole point (1080x1920 -> 576x1024, 1536x2048 -> 768x1024).
#pragma once

#include <memory>
#include <string>

#include "toolkit/core/geometry.h"

namespace tk {

enum class ResolutionPolicy { FixedHeight };

// The six numbers of a GL surface format.
struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
  friend bool operator==(const SurfaceAttributes&, const SurfaceAttributes&) = default;
};

// What a director's next view is made with, kept in the director.
struct ViewSettings {
  // The device frame in pixels, set by the host before start-up.
  Size defaultFrame{1080, 1920};
  // The surface format asked for by the application, for the host that creates the surface.
  SurfaceAttributes surface;
};

class View {
 public:
  // A view with `settings`' default frame size.
  static std::unique_ptr<View> create(const ViewSettings& settings, const std::string& name);
  // Records the surface format (the application's answer to initSurfaceAttributes) for the
  // host that creates the surface.
  static void setSurfaceAttributes(ViewSettings& settings, const SurfaceAttributes& attrs);

  View(std::string name, Size framePixels);
  const std::string& name() const { return name_; }

  void setFrameSize(Size pixels);
  Size frameSize() const { return frame_; }

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  // The size asked for (768x1024); the area actually shown is visibleSize().
  Size designResolutionSize() const { return design_; }
  Size visibleSize() const { return visible_; }
  Vec2 visibleOrigin() const { return {0, 0}; }
  // Pixels per design point (the same on both axes).
  float scale() const { return scale_; }

  // A point in frame pixels (origin top left) to design points in the view (origin top left).
  Vec2 pixelsToViewPoints(Vec2 pixels) const { return {pixels.x / scale_, pixels.y / scale_}; }

 private:
  void recompute();
  std::string name_;
  Size frame_;
  Size requested_;
  Size design_;
  Size visible_;
  float scale_ = 1;
  bool hasDesign_ = false;
};

}  // namespace tk
