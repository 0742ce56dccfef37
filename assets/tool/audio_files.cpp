/*
 * Turns sample buffers into WAV and MP3 files at the shared kSampleRate. Both formats start from
 * the 16-bit values of toPcm16. The WAV is assembled whole in memory and written in one go; the
 * two MP3 writers differ only in the rate callback they hand to encodeMp3, which takes LAME
 * through set-up, encoding, flush and tag. Failures surface as exceptions, and the owning handles
 * release the file and the encoder on the way out.
 */
#include "audio_files.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include "synth.h"

namespace assets {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openForWriting(const std::string& path, const char* mode = "wb") {
  File file(std::fopen(path.c_str(), mode));
  if (!file) throw std::runtime_error("cannot write " + path);
  return file;
}

// Low byte first, as RIFF wants on any host: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

struct LameDeleter {
  void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

}  // namespace

// Clamping comes before the narrowing, so a peak of 1.2 (39320) is held at 32767 instead of
// wrapping round to a negative value.
std::vector<short> toPcm16(const std::vector<double>& samples) {
  std::vector<short> pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    pcm[i] = short(std::clamp(std::lround(samples[i] * 32767.0), -32767L, 32767L));
  return pcm;
}

void writeWav(const std::string& path, const std::vector<double>& samples) {
  const std::vector<short> pcm = toPcm16(samples);
  const std::uint32_t dataBytes = std::uint32_t(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  putTag(out, "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and length, hence 36 of the 44 header bytes:
  // 1000 samples give 2000 data bytes, 2036 here and a 2044-byte file.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (short s : pcm) put16(out, std::uint16_t(s));
  File file = openForWriting(path);
  // Flushing here brings out late write errors, since FileCloser drops the result of fclose.
  if (std::fwrite(out.data(), 1, out.size(), file.get()) != out.size() ||
      std::fflush(file.get()) != 0)
    throw std::runtime_error("cannot write " + path);
}

namespace {

// Mono at kSampleRate in and out, at the bit rate that `setRate` chooses.
void encodeMp3(const std::string& path, const std::vector<double>& samples,
               const std::function<void(lame_global_flags*)>& setRate) {
  std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
  if (!gf) throw std::runtime_error("LAME cannot start for " + path);
  lame_set_num_channels(gf.get(), 1);
  lame_set_in_samplerate(gf.get(), kSampleRate);
  lame_set_out_samplerate(gf.get(), kSampleRate);
  lame_set_mode(gf.get(), MONO);
  // The rate has to be chosen before lame_init_params, which fixes the settings for the encoding.
  setRate(gf.get());
  lame_set_quality(gf.get(), 2);
  lame_set_bWriteVbrTag(gf.get(),
                        1);  // the Info tag carries the encoder delay for gapless decoders
  if (lame_init_params(gf.get()) < 0)
    throw std::runtime_error("LAME rejects the settings for " + path);

  std::vector<short> pcm = toPcm16(samples);
  // Room for LAME's worst case, so one call can take the whole buffer: 44100 samples get 62325
  // bytes.
  std::vector<unsigned char> mp3(std::size_t(1.25 * pcm.size() + 7200));
  File file = openForWriting(path, "w+b");  // LAME reads the first frame back to fill in its tag
  int bytes = lame_encode_buffer(gf.get(), pcm.data(), nullptr, int(pcm.size()), mp3.data(),
                                 int(mp3.size()));
  if (bytes < 0) throw std::runtime_error("LAME failed on " + path);
  std::fwrite(mp3.data(), 1, std::size_t(bytes), file.get());
  // LAME still holds back the last samples; without the flush the end of the sound would be
  // missing.
  bytes = lame_encode_flush(gf.get(), mp3.data(), int(mp3.size()));
  if (bytes < 0) throw std::runtime_error("LAME failed on " + path);
  std::fwrite(mp3.data(), 1, std::size_t(bytes), file.get());
  // Rewrites the first frame with totals known only after the flush, so it must come last.
  lame_mp3_tags_fid(gf.get(), file.get());
  // The error flag is sticky, so this also catches a failure in the fwrite calls above.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
    throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writeMp3(const std::string& path, const std::vector<double>& samples, int kilobitsPerSecond) {
  encodeMp3(path, samples, [kilobitsPerSecond](lame_global_flags* gf) {
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kilobitsPerSecond);
  });
}

void writeVariableRateMp3(const std::string& path, const std::vector<double>& samples,
                          int quality) {
  encodeMp3(path, samples, [quality](lame_global_flags* gf) {
    lame_set_VBR(gf, vbr_default);
    lame_set_VBR_quality(gf, float(quality));
  });
}

}  // namespace assets
