// A structure check of a PNG file's bytes, made before libpng reads them: libpng, fed by
// SDL_image, never learns that a read ran past the end of the file and can parse the same
// stale chunk header forever, so only whole, undamaged chunk chains may reach it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tk::sdl {

// The largest width or height of an image the game accepts.
constexpr std::uint32_t kMaxImageSide = 16384;
// The most pixels an image the game accepts may have: 4096 x 4096 (64 MiB decoded). The
// game's largest pictures are 768 x 1024 and a full-screen picture for the largest frame the
// desktop opens by name (the 1536 x 2048 tablet) is 3.1 million pixels; this leaves room for
// five times that, and refuses a file whose header alone would make it allocate gigabytes.
constexpr std::uint32_t kMaxImagePixels = 4096 * 4096;

struct PngCheck {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string problem;  // empty when the file is sound
  bool sound() const { return problem.empty(); }
};

// Checks the signature; IHDR first, with a size of 1..kMaxImageSide a side, at most
// kMaxImagePixels in all, and a valid bit
// depth, colour type and methods; every chunk whole inside the file with a correct CRC and
// a valid name; PLTE where libpng needs it; IDAT present and unbroken; IEND ending the file.
PngCheck checkPng(std::span<const unsigned char> bytes);

}  // namespace tk::sdl
