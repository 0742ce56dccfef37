/*
 * Walks the chunk chain of a PNG held in memory, without decompressing its pixels, and returns the
 * image's size or the first problem met. readChunk shows that a chunk lies inside the bytes before
 * anything reads its contents; readHeader then judges the first chunk and placeChunk the later
 * ones. Order carries the colour type from the header to the palette and data rules, along with
 * what has been seen so far. Each helper returns an empty optional when it has no objection, and
 * any text ends the walk.
 */
#include "toolkit/sdl/png_check.h"

#include <zlib.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace tk::sdl {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkOverhead = 12;  // length, name, CRC
// The largest length PNG allows. It also keeps the sum 4 + length in readChunk within 32 bits.
constexpr std::uint32_t kMaxChunkLength = 0x7fffffff;

// The bytes 00 00 03 00 give 768. Each byte is widened before its shift, as a first byte of 0x80
// or more would otherwise be shifted into the sign bit of an int.
std::uint32_t bigEndian32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool validDepth(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;  // grey
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;  // palette
    case 2:                                                         // RGB
    case 4:                                                         // grey + alpha
    case 6:
      return depth == 8 || depth == 16;  // RGBA
    default:
      return false;
  }
}

// Width and height stay 0 in a failed result, even if the header had been read.
PngCheck failed(std::string problem) {
  PngCheck result;
  result.problem = std::move(problem);
  return result;
}

using Problem = std::optional<std::string>;

struct Chunk {
  std::string name;
  std::uint32_t length = 0;
  const unsigned char* data = nullptr;
};

// Reads the chunk starting at `at`, checking that it fits the file, is named in letters and
// passes its CRC.
Problem readChunk(std::span<const unsigned char> bytes, std::size_t at, Chunk& out) {
  const unsigned char* chunk = bytes.data() + at;
  // Cannot wrap, because checkPng calls this only while `at` is below the size.
  const std::size_t left = bytes.size() - at;
  if (left < kChunkOverhead) return "a chunk runs past the end of the file";
  const std::uint32_t length = bigEndian32(chunk);
  if (length > kMaxChunkLength) return "a chunk length is out of range";
  // Subtracting from `left`, known to be at least 12 by now, avoids a sum that could wrap where
  // size_t has 32 bits. With 20 bytes left, the data may take up to 8.
  if (length > left - kChunkOverhead) return "a chunk runs past the end of the file";
  const std::string name(reinterpret_cast<const char*>(chunk + 4), 4);
  for (char c : name)
    if (!isLetter(static_cast<unsigned char>(c))) return "a chunk name is invalid";
  // The CRC covers the name and the data but not the length field. For an IHDR of 13 bytes it runs
  // over 17 bytes from offset 4, and the stored value sits at offset 21.
  const uLong crc = crc32(crc32(0, nullptr, 0), chunk + 4, uInt(4 + length));
  if (crc != bigEndian32(chunk + 8 + length)) return "CRC error in the " + name + " chunk";
  // `data` points into the caller's bytes; nothing is copied, so the chunk is good only as long as
  // they are.
  out = {name, length, chunk + 8};
  return std::nullopt;
}

// The first chunk: an IHDR with a size, depth and methods the game can decode.
Problem readHeader(const Chunk& chunk, PngCheck& header, unsigned& colourType) {
  // The exact length of 13 is what allows the fixed offsets below, up to data[12], to be read.
  if (chunk.name != "IHDR" || chunk.length != 13)
    return "the file does not start with an IHDR chunk";
  const unsigned char* data = chunk.data;
  header.width = bigEndian32(data);
  header.height = bigEndian32(data + 4);
  colourType = data[9];
  if (header.width == 0 || header.height == 0 || header.width > kMaxImageSide ||
      header.height > kMaxImageSide)
    return "image size out of range";
  // The side limit alone would admit 16384 x 16384, or 268435456 pixels, sixteen times the limit
  // of 16777216. An image of 16384 x 1024 meets it exactly and passes.
  if (std::uint64_t(header.width) * header.height > kMaxImagePixels)
    return "image of " + std::to_string(header.width) + "x" + std::to_string(header.height) +
           " pixels, more than the " + std::to_string(kMaxImagePixels) + " the game can ever need";
  if (!validDepth(colourType, data[8])) return "invalid bit depth or colour type";
  if (data[10] != 0 || data[11] != 0 || data[12] > 1)
    return "unknown compression, filter or interlace method";
  return std::nullopt;
}

// What the chunks after the header have shown so far.
struct Order {
  unsigned colourType = 0;
  bool havePalette = false, haveData = false, dataEnded = false, haveEnd = false;
};

Problem placePalette(const Chunk& chunk, Order& order) {
  if (order.havePalette || order.haveData) return "the PLTE chunk is out of place";
  // Colour types 2 and 6 may carry a palette without needing one; type 3 must have it before its
  // data, which placeData checks.
  if (order.colourType == 0 || order.colourType == 4) return "a PLTE chunk in a grey image";
  if (chunk.length == 0 || chunk.length % 3 != 0 || chunk.length > 256 * 3)
    return "the PLTE chunk is invalid";
  order.havePalette = true;
  return std::nullopt;
}

Problem placeData(Order& order) {
  if (order.dataEnded) return "the IDAT chunks are not consecutive";
  if (order.colourType == 3 && !order.havePalette) return "the PLTE chunk is missing";
  order.haveData = true;
  return std::nullopt;
}

Problem placeEnd(const Chunk& chunk, Order& order) {
  if (chunk.length != 0) return "the IEND chunk is invalid";
  order.haveEnd = true;
  return std::nullopt;
}

// Checks that a chunk after the header comes where it may, and notes it. Chunks the game
// does not read are passed over.
Problem placeChunk(const Chunk& chunk, Order& order) {
  const std::string& name = chunk.name;
  Problem problem;
  if (name == "IHDR")
    problem = "a second IHDR chunk";
  else if (name == "PLTE")
    problem = placePalette(chunk, order);
  else if (name == "IDAT")
    problem = placeData(order);
  else if (name == "IEND")
    problem = placeEnd(chunk, order);
  // In the sequence IDAT, tEXt, IDAT, the tEXt chunk sets dataEnded here and the second IDAT is
  // then refused by placeData.
  if (order.haveData && name != "IDAT") order.dataEnded = true;
  return problem;
}

}  // namespace

PngCheck checkPng(std::span<const unsigned char> bytes) {
  if (bytes.size() < sizeof kSignature ||
      std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
    return failed("no PNG signature");
  PngCheck header;
  Order order;
  // Each pass moves on by at least the 12 bytes of overhead, so the loop ends for any input. A
  // file that is only a signature skips it and is refused below for its missing IEND.
  for (std::size_t at = sizeof kSignature; at < bytes.size();) {
    if (order.haveEnd) return failed("bytes after the IEND chunk");
    Chunk chunk;
    if (Problem problem = readChunk(bytes, at, chunk)) return failed(*problem);
    // `at` only grows, so it equals the signature's size for the first chunk alone.
    const Problem problem = at == sizeof kSignature ? readHeader(chunk, header, order.colourType)
                                                    : placeChunk(chunk, order);
    if (problem) return failed(*problem);
    at += kChunkOverhead + chunk.length;
  }
  if (!order.haveEnd) return failed("the IEND chunk is missing");
  if (!order.haveData) return failed("the IDAT chunk is missing");
  return header;
}

}  // namespace tk::sdl
