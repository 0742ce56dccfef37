#include "toolkit/sdl/png_check.h"

#include <zlib.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace tk::sdl {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, name, CRC
constexpr std::uint32_t kMaxChunkLength = 0x7fffffff;

std::uint32_t bigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool validDepth(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;                // palette
    case 2:                                                                             // RGB
    case 4:                                                                             // grey + alpha
    case 6: return depth == 8 || depth == 16;                                           // RGBA
    default: return false;
  }
}

PngCheck failed(std::string problem) {
  PngCheck result;
  result.problem = std::move(problem);
  return result;
}

}  // namespace

PngCheck checkPng(std::span<const unsigned char> bytes) {
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return failed("no PNG signature");
  PngCheck header;
  unsigned colourType = 0;
  bool havePalette = false, haveData = false, dataEnded = false, haveEnd = false;
  for (std::size_t at = sizeof kSignature; at < bytes.size();) {
    if (haveEnd) return failed("bytes after the IEND chunk");
    const unsigned char* chunk = bytes.data() + at;
    const std::size_t left = bytes.size() - at;
    if (left < kChunkOverhead) return failed("a chunk runs past the end of the file");
    const std::uint32_t length = bigEndian32(chunk);
    if (length > kMaxChunkLength) return failed("a chunk length is out of range");
    if (length > left - kChunkOverhead) return failed("a chunk runs past the end of the file");
    const std::string name(reinterpret_cast<const char*>(chunk + 4), 4);
    for (char c : name)
      if (!isLetter(static_cast<unsigned char>(c))) return failed("a chunk name is invalid");
    const uLong crc = crc32(crc32(0, nullptr, 0), chunk + 4, uInt(4 + length));
    if (crc != bigEndian32(chunk + 8 + length)) return failed("CRC error in the " + name + " chunk");
    const unsigned char* data = chunk + 8;

    if (at == sizeof kSignature) {
      if (name != "IHDR" || length != 13) return failed("the file does not start with an IHDR chunk");
      header.width = bigEndian32(data);
      header.height = bigEndian32(data + 4);
      colourType = data[9];
      if (header.width == 0 || header.height == 0 || header.width > kMaxImageSide || header.height > kMaxImageSide)
        return failed("image size out of range");
      if (std::uint64_t(header.width) * header.height > kMaxImagePixels)
        return failed("image of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                      " pixels, more than the " + std::to_string(kMaxImagePixels) + " the game can ever need");
      if (!validDepth(colourType, data[8])) return failed("invalid bit depth or colour type");
      if (data[10] != 0 || data[11] != 0 || data[12] > 1) return failed("unknown compression, filter or interlace method");
    } else if (name == "IHDR") {
      return failed("a second IHDR chunk");
    } else if (name == "PLTE") {
      if (havePalette || haveData) return failed("the PLTE chunk is out of place");
      if (colourType == 0 || colourType == 4) return failed("a PLTE chunk in a grey image");
      if (length == 0 || length % 3 != 0 || length > 256 * 3) return failed("the PLTE chunk is invalid");
      havePalette = true;
    } else if (name == "IDAT") {
      if (dataEnded) return failed("the IDAT chunks are not consecutive");
      if (colourType == 3 && !havePalette) return failed("the PLTE chunk is missing");
      haveData = true;
    } else if (name == "IEND") {
      if (length != 0) return failed("the IEND chunk is invalid");
      haveEnd = true;
    }
    if (haveData && name != "IDAT") dataEnded = true;
    at += kChunkOverhead + length;
  }
  if (!haveEnd) return failed("the IEND chunk is missing");
  if (!haveData) return failed("the IDAT chunk is missing");
  return header;
}

}  // namespace tk::sdl
