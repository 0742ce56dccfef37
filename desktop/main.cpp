// The native launcher: starts the game's library (the one Java loads on the phone) with no
// host behind its bridge. It names the asset folder that lies beside it, which an --assets on
// the command line overrides, and hands everything else to the game's own option parsing.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "desktop/launcher_entry.h"

namespace {

// The asset folder, from where this program lies (NINEPIECE_ASSETS_FROM_PROGRAM is relative
// to its folder); empty when the program cannot find itself.
std::string assetFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (program.parent_path() / NINEPIECE_ASSETS_FROM_PROGRAM).lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
  // The window's class, by which a desktop matches it to the game's entry and icon.
  setenv("SDL_VIDEO_X11_WMCLASS", "org.ninepiece.Ninepiece", 0);
  std::string assets = assetFolder();
  std::string assetsOption = "--assets";
  std::vector<char*> args{argv[0]};
  if (!assets.empty()) args.insert(args.end(), {assetsOption.data(), assets.data()});
  args.insert(args.end(), argv + 1, argv + argc);
  args.push_back(nullptr);
  return ninepiece_launch(int(args.size()) - 1, args.data());
}
