#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace assets {
namespace {

// Colours are compared premultiplied, so that faint edge pixels count for as little as they show.
struct Colour {
  std::array<double, 4> c;  // premultiplied r, g, b, and alpha, 0..255
  std::uint32_t rgba;       // the original straight value
  double count;
};

Colour fromRgba(std::uint32_t rgba, double count) {
  const double a = rgba & 0xff;
  const double r = (rgba >> 24) & 0xff, g = (rgba >> 16) & 0xff, b = (rgba >> 8) & 0xff;
  return {{r * a / 255, g * a / 255, b * a / 255, a}, rgba, count};
}

double distance(const std::array<double, 4>& x, const std::array<double, 4>& y) {
  double d = 0;
  for (int i = 0; i < 4; ++i) d += (x[i] - y[i]) * (x[i] - y[i]);
  return d;
}

// A box of the median cut: a run of `colours`.
struct Box {
  std::size_t begin, end;
  double spread;  // count-weighted squared deviation along the widest channel
  int channel;
};

Box measure(const std::vector<Colour>& colours, std::size_t begin, std::size_t end) {
  Box box{begin, end, 0, 0};
  if (end - begin < 2) return box;
  for (int ch = 0; ch < 4; ++ch) {
    double n = 0, mean = 0;
    for (std::size_t i = begin; i < end; ++i) n += colours[i].count, mean += colours[i].count * colours[i].c[ch];
    mean /= n;
    double spread = 0;
    for (std::size_t i = begin; i < end; ++i) spread += colours[i].count * std::pow(colours[i].c[ch] - mean, 2);
    if (spread > box.spread) box.spread = spread, box.channel = ch;
  }
  return box;
}

std::uint32_t toStraight(const std::array<double, 4>& c) {
  const double a = std::round(std::clamp(c[3], 0.0, 255.0));
  if (a == 0) return 0;
  auto channel = [&](double v) { return std::uint32_t(std::clamp(std::round(v * 255 / a), 0.0, 255.0)); };
  return channel(c[0]) << 24 | channel(c[1]) << 16 | channel(c[2]) << 8 | std::uint32_t(a);
}

}  // namespace

std::optional<Image> reduceToPalette(const Image& image) {
  constexpr double meanLimit = 0.6, noticeable = 12, noticeableShare = 0.001, worstLimit = 48;
  const std::size_t pixels = std::size_t(image.width) * image.height;
  auto pixelAt = [&](std::size_t p) {
    const std::uint8_t* q = &image.rgba[p * 4];
    return std::uint32_t(q[0]) << 24 | std::uint32_t(q[1]) << 16 | std::uint32_t(q[2]) << 8 | q[3];
  };
  std::unordered_map<std::uint32_t, double> histogram;
  for (std::size_t p = 0; p < pixels; ++p) histogram[pixelAt(p)] += 1;
  std::vector<std::uint32_t> keys;
  keys.reserve(histogram.size());
  for (const auto& [key, unused] : histogram) keys.push_back(key);
  std::sort(keys.begin(), keys.end());  // a fixed order, whatever the hash map did
  std::vector<Colour> colours;
  for (std::uint32_t key : keys) colours.push_back(fromRgba(key, histogram[key]));

  // Median cut: split the box with the most spread at the weighted median of its widest
  // channel until there are 256 boxes.
  std::vector<Box> boxes{measure(colours, 0, colours.size())};
  while (boxes.size() < 256) {
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.spread < b.spread; });
    if (widest->spread <= 0) break;
    const Box box = *widest;
    std::stable_sort(colours.begin() + box.begin, colours.begin() + box.end,
                     [ch = box.channel](const Colour& a, const Colour& b) { return a.c[ch] < b.c[ch]; });
    double total = 0, running = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
    std::size_t split = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
      running += colours[i].count;
      split = i + 1;
      if (running >= total / 2) break;
    }
    *widest = measure(colours, box.begin, split);
    boxes.push_back(measure(colours, split, box.end));
  }
  std::vector<std::array<double, 4>> palette;
  for (const Box& box : boxes) {
    std::array<double, 4> sum{};
    double n = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int ch = 0; ch < 4; ++ch) sum[ch] += colours[i].count * colours[i].c[ch];
      n += colours[i].count;
    }
    for (double& s : sum) s /= n;
    palette.push_back(sum);
  }
  // One round of refinement: every colour to its nearest entry, entries to their colours' mean.
  auto nearest = [&](const std::array<double, 4>& c) {
    std::size_t best = 0;
    double bestDistance = 1e300;
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const double d = distance(c, palette[i]);
      if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
  };
  for (int round = 0; round < 2; ++round) {
    std::vector<std::array<double, 5>> sums(palette.size(), std::array<double, 5>{});
    for (const Colour& c : colours) {
      auto& s = sums[nearest(c.c)];
      for (int ch = 0; ch < 4; ++ch) s[ch] += c.count * c.c[ch];
      s[4] += c.count;
    }
    for (std::size_t i = 0; i < palette.size(); ++i)
      if (sums[i][4] > 0)
        for (int ch = 0; ch < 4; ++ch) palette[i][ch] = sums[i][ch] / sums[i][4];
  }
  // Entries as stored (straight 8-bit), then each colour mapped to its nearest stored entry.
  std::vector<std::uint32_t> stored;
  for (auto& entry : palette) {
    stored.push_back(toStraight(entry));
    entry = fromRgba(stored.back(), 0).c;
  }
  std::unordered_map<std::uint32_t, std::uint32_t> mapping;
  double error = 0, weight = 0, worst = 0, noticed = 0;
  for (const Colour& c : colours) {
    const std::size_t i = nearest(c.c);
    mapping[c.rgba] = stored[i];
    for (int ch = 0; ch < 4; ++ch) {
      const double d = std::abs(c.c[ch] - palette[i][ch]);
      error += c.count * d;
      worst = std::max(worst, d);
      if (d > noticeable) noticed += c.count;
    }
    weight += 4 * c.count;
  }
  if (error / weight > meanLimit || noticed / weight > noticeableShare || worst > worstLimit) return std::nullopt;
  Image out = image;
  for (std::size_t p = 0; p < pixels; ++p) {
    const std::uint32_t v = mapping[pixelAt(p)];
    std::uint8_t* q = &out.rgba[p * 4];
    q[0] = std::uint8_t(v >> 24), q[1] = std::uint8_t(v >> 16), q[2] = std::uint8_t(v >> 8), q[3] = std::uint8_t(v);
  }
  return out;
}

}  // namespace assets
