/*
 * Builds throwaway input files and a recording application for tests. The image helpers draw on an
 * SDL surface that savePng writes out and frees, while the tone helper writes its WAV header and
 * samples by hand. Files land in a TempDir, so a returned path is good only while that object
 * lives. ProbeApp appends a name to calls at the start of each lifecycle callback and then acts on
 * the director.
 */
#include "fixtures.h"

#include <SDL_image.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>

#include "toolkit/core/director.h"
#include "toolkit/core/scene.h"

namespace sdltest {

TempDir::TempDir() {
  // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "ninepiece-sdl-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

// Takes ownership of the surface: it is freed here and must not be used afterwards.
std::string savePng(SDL_Surface* s, const std::string& path) {
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

}  // namespace

std::string writeSolidPng(const TempDir& dir, const std::string& name, int w, int h, SDL_Color c) {
  return writeSplitPng(dir, name, w, h, c, c);
}

std::string writeSplitPng(const TempDir& dir, const std::string& name, int w, int h, SDL_Color left,
                          SDL_Color right) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // The right half takes the odd column: w = 5 gives widths 2 and 3, leaving no pixel unfilled.
  SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
  SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
  return savePng(s, dir.file(name));
}

std::string writeToneWav(const TempDir& dir, const std::string& name, float seconds) {
  const int rate = 22050;
  const int samples = int(seconds * rate);
  std::vector<std::int16_t> pcm(samples);
  for (int i = 0; i < samples; ++i)
    pcm[i] = std::int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate));
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(dir.file(name), std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out its own first 8 bytes of the 44-byte header. One second is 22050
  // samples, so dataBytes is 44100 and the size written is 44136.
  out.write("RIFF", 4), u32(36 + dataBytes), out.write("WAVE", 4);
  out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4), u32(dataBytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
  // The stream is flushed and closed as the function returns, so the caller finds a complete file.
  return dir.file(name);
}

void ProbeApp::initSurfaceAttributes(tk::Director& director) {
  calls.push_back("initSurfaceAttributes");
  tk::View::setSurfaceAttributes(director.viewSettings(), {8, 8, 8, 8, 24, 8});
}

bool ProbeApp::applicationDidFinishLaunching(tk::Director& director) {
  calls.push_back("applicationDidFinishLaunching");
  if (tk::View* view = director.view()) {
    // Frame size and name are read before the design resolution is set, so they show the view as
    // launch received it.
    frameAtLaunch = view->frameSize();
    viewNameAtLaunch = view->name();
    view->setDesignResolutionSize(768, 1024, tk::ResolutionPolicy::FixedHeight);
  }
  director.runWithScene(tk::Scene::create(director));
  return true;
}

void ProbeApp::applicationDidEnterBackground(tk::Director& director) {
  calls.push_back("background");
  director.stopAnimation();
}

void ProbeApp::applicationWillEnterForeground(tk::Director& director) {
  calls.push_back("foreground");
  director.startAnimation();
}

ProbeApp* registerProbeApp() { return tk::Application::install(std::make_unique<ProbeApp>()); }

}  // namespace sdltest
