/*
 * Turns the command line into a RunOptions, reading left to right over the defaults. The parse
 * helpers write their result only on success, so a bad size or time leaves the earlier one
 * standing. No bad argument ends the parse.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "toolkit/sdl/runner.h"

namespace tk::sdl {
namespace {

bool parseSize(const std::string& text, Size& out) {
  int w = 0, h = 0;
  char tail = 0;
  // The %c catches trailing text: "800x600" converts two fields, "800x600a" three and is refused.
  if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0) return false;
  out = {float(w), float(h)};
  return true;
}

bool parseSeconds(const std::string& text, float& out) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // Empty text would otherwise pass as 0; the negated comparison refuses NaN as well as negatives.
  if (text.empty() || *end != '\0' || !(value >= 0)) return false;
  out = value;
  return true;
}

bool parseDevice(const std::string& name, Size& out) {
  if (name == "phone" || name == "9:16") out = {1080, 1920};
  else if (name == "tablet" || name == "3:4") out = {1536, 2048};
  else if (name == "10:16") out = {800, 1280};
  else return false;
  return true;
}

}  // namespace

RunOptions parseRunOptions(int argc, char** argv) {
  RunOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--report-first-frame") {
      options.reportFirstFrame = true;
      continue;
    }
    // An option that comes last without its value falls through to the unknown branch.
    const bool hasValue = i + 1 < argc;
    const std::string value = hasValue ? argv[i + 1] : "";
    bool ok = true;
    if (arg == "--frame" && hasValue) {
      ok = parseSize(value, options.frame);
    } else if (arg == "--device" && hasValue) {
      ok = parseDevice(value, options.frame);
    } else if (arg == "--assets" && hasValue) {
      options.assetRoot = value;
    } else if (arg == "--quit-after" && hasValue) {
      ok = parseSeconds(value, options.quitAfterSeconds);
    } else if (arg == "--screenshot" && hasValue) {
      const auto at = value.rfind('@');
      options.screenshotPath = value.substr(0, at);
      if (at != std::string::npos) ok = parseSeconds(value.substr(at + 1), options.screenshotAfterSeconds);
      if (options.screenshotPath.empty()) ok = false;
    } else {
      std::fprintf(stderr, "ninepiece: ignoring unknown argument \"%s\"\n", arg.c_str());
      continue;
    }
    // The path was stored before its time was checked.
    if (!ok && arg == "--screenshot") options.screenshotPath.clear();
    if (!ok) std::fprintf(stderr, "ninepiece: ignoring bad value \"%s\" for %s\n", value.c_str(), arg.c_str());
    // Skips the value, even a bad one, so it isn't read as an argument.
    ++i;
  }
  return options;
}

}  // namespace tk::sdl
