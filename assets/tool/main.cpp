// ninepiece_assets: turns the art and sound sources under assets/ into the files the game
// loads. The same sources always give the same bytes; the work is spread over all cores,
// each job writing its own files.
//
//   ninepiece_assets --source <assets dir> --out <asset dir> --work <scratch dir>
//                    [--levels 1,5,24] [--no-sounds] [--no-ui] [--jobs N]
//                    [--font <ttf>] [--font-licence <file>] [--docs <dir>]

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.h"
#include "level_art.h"
#include "particle_plist.h"
#include "png_file.h"
#include "sounds.h"
#include "svg_document.h"
#include "thumbnail.h"
#include "ui_images.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

struct Options {
  std::string source, out, work, docs;
  std::string font = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
  std::string fontLicence = "/usr/share/doc/fonts-liberation2/copyright";
  std::vector<int> levels;
  bool sounds = true, ui = true;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
};

[[noreturn]] void usage(const std::string& why) {
  std::fprintf(stderr,
               "ninepiece_assets: %s\nusage: ninepiece_assets --source DIR --out DIR --work DIR "
               "[--levels N,N,...] [--no-sounds] [--no-ui] [--jobs N] [--font TTF] "
               "[--font-licence FILE] [--docs DIR]\n",
               why.c_str());
  std::exit(2);
}

// Adds the levels of a comma-separated list such as "1,5,24".
void addLevels(const std::string& list, std::vector<int>& levels) {
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    const int level = std::stoi(list.substr(at, comma - at));
    if (level < 1 || level > 24) usage("levels run from 1 to 24");
    levels.push_back(level);
    at = comma + 1;
  }
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--source")
      o.source = value();
    else if (arg == "--out")
      o.out = value();
    else if (arg == "--work")
      o.work = value();
    else if (arg == "--docs")
      o.docs = value();
    else if (arg == "--font")
      o.font = value();
    else if (arg == "--font-licence")
      o.fontLicence = value();
    else if (arg == "--no-sounds")
      o.sounds = false;
    else if (arg == "--no-ui")
      o.ui = false;
    else if (arg == "--jobs")
      o.jobs = unsigned(std::max(1, std::stoi(value())));
    else if (arg == "--levels")
      addLevels(value(), o.levels);
    else
      usage("unknown argument " + arg);
  }
  if (o.source.empty() || o.out.empty() || o.work.empty())
    usage("--source, --out and --work are needed");
  if (o.levels.empty())
    for (int n = 1; n <= 24; ++n) o.levels.push_back(n);
  return o;
}

// Runs the jobs on `threads` workers. Errors are reported in job order, so a failing build
// says the same thing every time.
bool runAll(const std::vector<std::function<void()>>& jobs, unsigned threads) {
  std::vector<std::string> errors(jobs.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      try {
        jobs[i]();
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < std::min<std::size_t>(threads, jobs.size()); ++t)
    pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  bool ok = true;
  for (const std::string& e : errors)
    if (!e.empty()) {
      std::fprintf(stderr, "ninepiece_assets: %s\n", e.c_str());
      ok = false;
    }
  return ok;
}

std::string levelSource(const Options& o, int level) {
  const std::string real = o.source + "/levels/L" + std::to_string(level) + ".svg";
  return fs::exists(real) ? real : o.source + "/placeholder/level.svg";
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  fs::create_directories(o.out);
  fs::create_directories(o.work);
  if (!o.docs.empty()) fs::create_directories(o.docs);

  constexpr double kSheetScale = 0.5;
  std::vector<Image> tiles(o.levels.size());
  std::vector<std::function<void()>> jobs;
  // The music takes longest; it starts first.
  if (o.sounds)
    for (int s = kSoundCount - 1; s >= 0; --s)
      jobs.push_back([&o, s] { writeSound(s, o.out, o.work); });
  for (std::size_t i = 0; i < o.levels.size(); ++i)
    jobs.push_back([&o, &tiles, i] {
      const int level = o.levels[i];
      const SvgDocument picture(levelSource(o, level));
      writeLevelArt(picture, level, o.out);
      writePng(o.out + "/levelscreen_L" + std::to_string(level) + ".png",
               renderThumbnail(picture, level));
      tiles[i] = renderSheetTile(picture, level, kSheetScale);
    });
  if (o.ui)
    for (const std::string& name : uiImageNames())
      jobs.push_back([&o, name] {
        writeUiImage(name, o.source + "/ui", o.source + "/placeholder/ui", o.out);
      });
  jobs.push_back([&o] { writeParticlePlist(o.out + "/bg.plist"); });
  jobs.push_back([&o] {
    fs::copy_file(o.font, o.out + "/Arial.ttf", fs::copy_options::overwrite_existing);
    fs::copy_file(o.fontLicence, o.out + "/Arial.ttf.LICENSE",
                  fs::copy_options::overwrite_existing);
  });
  if (!runAll(jobs, o.jobs)) return 1;

  // The sheets need every tile; they are drawn last, in level order.
  std::vector<std::function<void()>> sheets;
  sheets.push_back([&] { writeContactSheet(tiles, 1.0, o.work + "/contact_sheet.png"); });
  if (!o.docs.empty()) {
    sheets.push_back([&] { writeContactSheet(tiles, 0.5, o.docs + "/contact_sheet.png"); });
  }
  return runAll(sheets, o.jobs) ? 0 : 1;
}
