// Sound files from sample buffers: 16-bit mono WAV, and MP3 through LAME at a fixed setting.
#pragma once

#include <string>
#include <vector>

namespace assets {

// Samples are floats in -1..1 at kSampleRate. Both throw std::runtime_error on failure.
void writeWav(const std::string& path, const std::vector<double>& samples);
void writeMp3(const std::string& path, const std::vector<double>& samples, int kilobitsPerSecond);

// The samples as the 16-bit files hold them.
std::vector<short> toPcm16(const std::vector<double>& samples);

}  // namespace assets
