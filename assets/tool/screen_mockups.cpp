/*
 * Composes two screens from asset pictures on half-size cairo canvases and saves each as a PNG.
 * Every sprite is painted over what is already there, so the order of the calls is the stacking
 * order and backgrounds come first. The first screen is written before the second is begun, so a
 * missing picture in the second still leaves the first on disk.
 */
#include "screen_mockups.h"

#include <cstdio>
#include <stdexcept>

#include "cairo_util.h"
#include "layout.h"
#include "png_file.h"

namespace assets {
namespace {

constexpr double kScale = 0.5;

class Screen {
 public:
  explicit Screen(const std::string& assetDir) : dir_(assetDir), canvas_(int(768 * kScale), int(1024 * kScale)) {
    // With this scale set once, later calls use 768 x 1024 design units while the canvas has 384 x
    // 512 pixels.
    cairo_scale(canvas_.cr.get(), kScale, kScale);
  }
  // Draws the picture centred on design point (x, y), origin bottom left.
  void sprite(const std::string& name, double x, double y, double opacity = 1) {
    SurfacePtr s(cairo_image_surface_create_from_png((dir_ + "/" + name).c_str()));
    // cairo returns an error surface rather than null when loading fails, so the status has to be
    // checked.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + name);
    cairo_t* cr = canvas_.cr.get();
    const double w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    // Cairo's y runs downwards, so y is flipped before centring: a picture 100 high at y = 62 gets
    // its top edge at 1024 - 62 - 50 = 912.
    cairo_set_source_surface(cr, s.get(), x - w / 2, (1024 - y) - h / 2);
    cairo_paint_with_alpha(cr, opacity);
  }
  void write(const std::string& path) { writePng(path, imageFromSurface(canvas_.surface.get())); }

 private:
  std::string dir_;
  Canvas canvas_;
};

std::string part(const char* kind, int piece) {
  char name[64];
  std::snprintf(name, sizeof name, "L1_puzzle_%s_parts_%02d.png", kind, piece);
  return name;
}

}  // namespace

void writeScreenMockups(const std::string& assetDir, const std::string& docsDir) {
  Screen play(assetDir);
  play.sprite("playarea_bg.png", 384, 512);
  play.sprite("L1_bg.png", kGuideCentre.x, kGuideCentre.y, 75 / 255.0);
  // Pieces are numbered from 1 and the positions from 0, hence the - 1.
  for (int piece : {1, 2, 4, 5, 7})
    play.sprite(part("big", piece), kBoardPositions[piece - 1].x, kBoardPositions[piece - 1].y);
  const Point tray[] = {{440, 878}, {250, 778}, {300, 878}, {660, 778}};  // pieces 3, 6, 8, 9
  // Runs parallel to tray: waiting[i] is drawn at tray[i], so both lists must change together.
  const int waiting[] = {3, 6, 8, 9};
  for (int i = 0; i < 4; ++i) play.sprite(part("small", waiting[i]), tray[i].x, tray[i].y);
  play.sprite("home.png", 220, 62);
  play.sprite("RestartBtn.png", 80, 62);
  play.sprite("pauseBtn.png", 549, 62);
  play.sprite("time.png", 384, 62);
  play.sprite("sound_on.png", 686, 62);
  play.write(docsDir + "/play_screen.png");

  Screen levels(assetDir);
  levels.sprite("levelscreen_bg.png", 384, 512);
  levels.sprite("nextBtn.png", 699, 900);
  levels.sprite("prevBtn.png", 68, 900, 100 / 255.0);
  levels.sprite("home.png", 383, 903);
  const Point grid[] = {{216, 770}, {550, 770}, {216, 446}, {550, 446}, {216, 125}, {550, 125}};
  for (int n = 1; n <= 6; ++n) levels.sprite("levelscreen_L" + std::to_string(n) + ".png", grid[n - 1].x, grid[n - 1].y);
  levels.write(docsDir + "/level_selection.png");
}

}  // namespace assets
