/*
 * Turns the command line into RunOptions, or into an exit code when no run should follow.
 * parseCommandLine walks the arguments from left to right, finds each in the table kOptions and
 * hands its value to that row's reader, which checks and stores it; a non-empty string from a
 * reader is the reason for refusal and ends the parse. Names the table lacks are looked up among
 * the installed application's launch options, so the application must be installed before parsing.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/runner.h"
#include "toolkit/core/application.h"
#include "toolkit/core/log.h"
#include "toolkit/core/numbers.h"

namespace tk::sdl {
namespace {

// Each reader stores a value in the options, or returns why it refuses it.
using Reader = std::string (*)(const std::string& value, RunOptions& options);

// One row drives both parsing and --help: a non-null value makes the parser consume the next
// argument, while a flag's reader gets an empty string.
struct Option {
  const char* name;
  const char* value;  // the value's form, for --help; nullptr: a flag without a value
  const char* help;
  Reader read;
};

// Accepts 1 and 16384, refuses 0 and 16385. On refusal out keeps its old value.
std::string readSide(std::string_view text, float& out) {
  const std::string outOfRange = format("each side must be from 1 to %d pixels", kMaxFrameSide);
  const std::optional<long long> side = parseInteger(text);
  if (!side) {
    // Digits that overflow are a side too large, not a malformed size.
    const bool digits =
        !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    return digits ? outOfRange : "not a size WxH (for example 1080x1920)";
  }
  if (*side < 1 || *side > kMaxFrameSide) return outOfRange;
  out = float(*side);
  return "";
}

std::string readFrame(const std::string& value, RunOptions& options) {
  const std::size_t x = value.find('x');
  if (x == std::string::npos) return "not a size WxH (for example 1080x1920)";
  Size frame;
  std::string why = readSide(std::string_view(value).substr(0, x), frame.width);
  if (why.empty()) why = readSide(std::string_view(value).substr(x + 1), frame.height);
  // Stored only when both sides are good, so a refused size never leaves half a frame behind.
  if (why.empty()) options.frame = frame;
  return why;
}

// Writes the same field as --frame, so whichever of the two comes last on the command line wins.
std::string readDevice(const std::string& value, RunOptions& options) {
  if (value == "phone" || value == "9:16")
    options.frame = {1080, 1920};
  else if (value == "tablet" || value == "3:4")
    options.frame = {1536, 2048};
  else if (value == "10:16")
    options.frame = {800, 1280};
  else
    return "not a device (phone, tablet, 9:16, 3:4 or 10:16)";
  return "";
}

std::string readSeconds(std::string_view text, float& out) {
  const std::optional<double> seconds = parseDecimal(text);
  if (!seconds) return "not a number of seconds (for example 2.5)";
  if (*seconds < 0 || *seconds > kMaxRunSeconds)
    return format("seconds must be from 0 to %g", kMaxRunSeconds);
  out = float(*seconds);
  return "";
}

std::string readAssets(const std::string& value, RunOptions& options) {
  if (value.empty()) return "not a folder";
  options.assetRoot = value;
  return "";
}

std::string readQuitAfter(const std::string& value, RunOptions& options) {
  return readSeconds(value, options.quitAfterSeconds);
}

std::string readScreenshot(const std::string& value, RunOptions& options) {
  const std::size_t at = value.rfind('@');
  const std::string path = value.substr(0, at);
  if (path.empty()) return "no file name before the '@'";
  float seconds = 0;
  if (at != std::string::npos) {
    if (std::string why = readSeconds(std::string_view(value).substr(at + 1), seconds);
        !why.empty())
      return why;
  }
  options.screenshotPath = path;
  options.screenshotAfterSeconds = seconds;
  return "";
}

std::string readReportFirstFrame(const std::string&, RunOptions& options) {
  options.reportFirstFrame = true;
  return "";
}

std::string readFullscreen(const std::string&, RunOptions& options) {
  options.fullscreen = true;
  return "";
}

std::string readKiosk(const std::string&, RunOptions& options) {
  options.kiosk = true;
  // No option clears this again, so --kiosk means fullscreen wherever it stands.
  options.fullscreen = true;
  return "";
}

// The help texts are literals and cannot follow the constant, so changing the limit stops the
// build here as a reminder.
static_assert(kMaxFrameSide == 16384, "--help states the largest frame side");
constexpr Option kOptions[] = {
    {"--device", "NAME",
     "the device's shape: phone (1080x1920), tablet (1536x2048) or 10:16 (800x1280)", readDevice},
    {"--frame", "WxH", "the device's frame in pixels, each side from 1 to 16384", readFrame},
    {"--assets", "DIR", "the folder that holds the game's asset files", readAssets},
    {"--quit-after", "S", "stop after S seconds (0: when the window closes)", readQuitAfter},
    {"--screenshot", "FILE[@S]", "write a PNG of the frame shown after S seconds (default 0)",
     readScreenshot},
    {"--report-first-frame", nullptr, "log a line once the first frame is on screen",
     readReportFirstFrame},
    {"--fullscreen", nullptr, "fill the screen from the start (F11 switches at any time)",
     readFullscreen},
    {"--kiosk", nullptr,
     "fullscreen, and F11, closing the window and the title's Back do nothing; "
     "hold Ctrl+Alt+Q for 2 seconds to quit",
     readKiosk},
};

std::vector<LaunchOption> applicationOptions() {
  const Application* app = Application::instance();
  return app ? app->launchOptions() : std::vector<LaunchOption>{};
}

void printHelp() {
  std::printf("Usage: ninepiece [OPTION]...\n");
  for (const Option& option : kOptions) {
    const std::string form =
        std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
    // The longest form in the table, "--screenshot FILE[@S]" with 21 characters, fits the 22
    // columns; one longer than 22 would push its help text out of line.
    std::printf("  %-22s %s\n", form.c_str(), option.help);
  }
  for (const LaunchOption& option : applicationOptions())
    std::printf("  %-22s %s\n", option.name.c_str(), option.help.c_str());
  std::printf("  %-22s %s\n", "--help", "show this list and exit");
  std::fflush(stdout);
}

const Option* findOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

bool isApplicationOption(const std::string& name) {
  for (const LaunchOption& option : applicationOptions())
    if (option.name == name) return true;
  return false;
}

CommandLine refused(CommandLine line) {
  line.exitCode = 2;
  return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help wins only over what follows it: with an unknown --bogus, "--help --bogus" exits with 0
    // and "--bogus --help" with 2.
    if (arg == "--help") {
      printHelp();
      line.exitCode = 0;
      return line;
    }
    // The table comes first, so an application option with the same name as a row here is never
    // reached.
    const Option* option = findOption(arg);
    if (!option && isApplicationOption(arg)) {
      line.options.applicationOptions.push_back(arg);
      continue;
    }
    if (!option) {
      tk::log("unknown argument \"%s\" (--help lists the options)", arg.c_str());
      return refused(line);
    }
    std::string value;
    // In "--quit-after -1" the value has a single dash, so it passes this test and is left for the
    // reader to refuse; a folder named --data has to be given as ./--data.
    if (option->value) {
      // A value that is itself an option means that the value was left out.
      if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
        tk::log("%s needs a value %s%s%s", arg.c_str(), option->value, i + 1 < argc ? ", not " : "",
                i + 1 < argc ? argv[i + 1] : "");
        return refused(line);
      }
      value = argv[++i];
    }
    // A repeated option overwrites its earlier value: the last --assets wins, which lets a
    // launcher put its default in front.
    if (const std::string why = option->read(value, line.options); !why.empty()) {
      tk::log("%s \"%s\": %s", arg.c_str(), value.c_str(), why.c_str());
      return refused(line);
    }
  }
  return line;
}

}  // namespace tk::sdl
