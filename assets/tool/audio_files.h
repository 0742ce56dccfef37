// Sound files from sample buffers: 16-bit mono WAV, and MP3 through LAME.
#pragma once

#include <string>
#include <vector>

namespace assets {

// Samples are floats in -1..1 at kSampleRate. Both throw std::runtime_error on failure.
void writeWav(const std::string& path, const std::vector<double>& samples);
// A constant bit rate, for the short effects.
void writeMp3(const std::string& path, const std::vector<double>& samples, int kilobitsPerSecond);
// A variable bit rate at LAME's quality 0 (best) to 9 (smallest), for the long music: its
// sparse and quiet bars take fewer bits. Both MP3s carry the encoder delay for gapless decoders.
void writeVariableRateMp3(const std::string& path, const std::vector<double>& samples, int quality);

// The samples as the 16-bit files hold them.
std::vector<short> toPcm16(const std::vector<double>& samples);

}  // namespace assets
