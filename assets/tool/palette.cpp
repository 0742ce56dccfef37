#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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
    for (std::size_t i = begin; i < end; ++i)
      n += colours[i].count, mean += colours[i].count * colours[i].c[ch];
    mean /= n;
    double spread = 0;
    for (std::size_t i = begin; i < end; ++i)
      spread += colours[i].count * std::pow(colours[i].c[ch] - mean, 2);
    if (spread > box.spread) box.spread = spread, box.channel = ch;
  }
  return box;
}

std::uint32_t toStraight(const std::array<double, 4>& c) {
  const double a = std::round(std::clamp(c[3], 0.0, 255.0));
  if (a == 0) return 0;
  auto channel = [&](double v) {
    return std::uint32_t(std::clamp(std::round(v * 255 / a), 0.0, 255.0));
  };
  return channel(c[0]) << 24 | channel(c[1]) << 16 | channel(c[2]) << 8 | std::uint32_t(a);
}

using Entry = std::array<double, 4>;

std::uint32_t pixelAt(const Image& image, std::size_t p) {
  const std::uint8_t* q = &image.rgba[p * 4];
  return std::uint32_t(q[0]) << 24 | std::uint32_t(q[1]) << 16 | std::uint32_t(q[2]) << 8 | q[3];
}

// Every distinct colour of the image with how often it occurs, in a fixed order.
std::vector<Colour> countColours(const Image& image, std::size_t pixels) {
  std::unordered_map<std::uint32_t, double> histogram;
  for (std::size_t p = 0; p < pixels; ++p) histogram[pixelAt(image, p)] += 1;
  std::vector<std::uint32_t> keys;
  keys.reserve(histogram.size());
  for (const auto& [key, unused] : histogram) keys.push_back(key);
  std::sort(keys.begin(), keys.end());  // a fixed order, whatever the hash map did
  std::vector<Colour> colours;
  for (std::uint32_t key : keys) colours.push_back(fromRgba(key, histogram[key]));
  return colours;
}

// Where the box's run, sorted along its widest channel, reaches half its weight.
std::size_t weightedMedian(const std::vector<Colour>& colours, const Box& box) {
  double total = 0, running = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) total += colours[i].count;
  std::size_t split = box.begin + 1;
  for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
    running += colours[i].count;
    split = i + 1;
    if (running >= total / 2) break;
  }
  return split;
}

// Median cut: split the box with the most spread at the weighted median of its widest
// channel until there are 256 boxes. Sorts runs of `colours` in place.
std::vector<Box> medianCut(std::vector<Colour>& colours) {
  std::vector<Box> boxes{measure(colours, 0, colours.size())};
  while (boxes.size() < 256) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.spread < b.spread; });
    if (widest->spread <= 0) break;
    const Box box = *widest;
    std::stable_sort(
        colours.begin() + std::ptrdiff_t(box.begin), colours.begin() + std::ptrdiff_t(box.end),
        [ch = box.channel](const Colour& a, const Colour& b) { return a.c[ch] < b.c[ch]; });
    const std::size_t split = weightedMedian(colours, box);
    *widest = measure(colours, box.begin, split);
    boxes.push_back(measure(colours, split, box.end));
  }
  return boxes;
}

// The count-weighted mean colour of each box.
std::vector<Entry> boxMeans(const std::vector<Colour>& colours, const std::vector<Box>& boxes) {
  std::vector<Entry> palette;
  for (const Box& box : boxes) {
    Entry sum{};
    double n = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int ch = 0; ch < 4; ++ch) sum[ch] += colours[i].count * colours[i].c[ch];
      n += colours[i].count;
    }
    for (double& s : sum) s /= n;
    palette.push_back(sum);
  }
  return palette;
}

std::size_t nearest(const std::vector<Entry>& palette, const Entry& c) {
  std::size_t best = 0;
  double bestDistance = 1e300;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const double d = distance(c, palette[i]);
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return best;
}

// Refinement: every colour to its nearest entry, entries to their colours' mean.
void refine(const std::vector<Colour>& colours, std::vector<Entry>& palette) {
  for (int round = 0; round < 2; ++round) {
    std::vector<std::array<double, 5>> sums(palette.size(), std::array<double, 5>{});
    for (const Colour& c : colours) {
      auto& s = sums[nearest(palette, c.c)];
      for (int ch = 0; ch < 4; ++ch) s[ch] += c.count * c.c[ch];
      s[4] += c.count;
    }
    for (std::size_t i = 0; i < palette.size(); ++i)
      if (sums[i][4] > 0)
        for (int ch = 0; ch < 4; ++ch) palette[i][ch] = sums[i][ch] / sums[i][4];
  }
}

// The entries as stored (straight 8-bit); `palette` becomes what they read back as.
std::vector<std::uint32_t> storeEntries(std::vector<Entry>& palette) {
  std::vector<std::uint32_t> stored;
  for (auto& entry : palette) {
    stored.push_back(toStraight(entry));
    entry = fromRgba(stored.back(), 0).c;
  }
  return stored;
}

// How far the image moves when every colour goes to its nearest stored entry.
struct Loss {
  double error = 0, weight = 0, worst = 0, noticed = 0;
};

constexpr double kNoticeable = 12;

void addLoss(Loss& loss, const Colour& c, const Entry& entry) {
  for (int ch = 0; ch < 4; ++ch) {
    const double d = std::abs(c.c[ch] - entry[ch]);
    loss.error += c.count * d;
    loss.worst = std::max(loss.worst, d);
    if (d > kNoticeable) loss.noticed += c.count;
  }
  loss.weight += 4 * c.count;
}

bool acceptable(const Loss& loss) {
  constexpr double meanLimit = 0.6, noticeableShare = 0.001, worstLimit = 48;
  return !(loss.error / loss.weight > meanLimit || loss.noticed / loss.weight > noticeableShare ||
           loss.worst > worstLimit);
}

}  // namespace

std::optional<Image> reduceToPalette(const Image& image) {
  const std::size_t pixels = std::size_t(image.width) * image.height;
  std::vector<Colour> colours = countColours(image, pixels);
  const std::vector<Box> boxes = medianCut(colours);
  std::vector<Entry> palette = boxMeans(colours, boxes);
  refine(colours, palette);
  const std::vector<std::uint32_t> stored = storeEntries(palette);
  std::unordered_map<std::uint32_t, std::uint32_t> mapping;
  Loss loss;
  for (const Colour& c : colours) {
    const std::size_t i = nearest(palette, c.c);
    mapping[c.rgba] = stored[i];
    addLoss(loss, c, palette[i]);
  }
  if (!acceptable(loss)) return std::nullopt;
  Image out = image;
  for (std::size_t p = 0; p < pixels; ++p) {
    const std::uint32_t v = mapping[pixelAt(image, p)];
    std::uint8_t* q = &out.rgba[p * 4];
    q[0] = std::uint8_t(v >> 24), q[1] = std::uint8_t(v >> 16), q[2] = std::uint8_t(v >> 8),
    q[3] = std::uint8_t(v);
  }
  return out;
}

}  // namespace assets
