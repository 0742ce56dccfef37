#include "toolkit/core/files.h"

#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include "toolkit/core/log.h"

namespace tk {
namespace {

// The process's: one application's asset files per process, as a phone packs them with it.
struct FileState {
  std::mutex mutex;
  std::string root;
  std::set<std::string> reported;
  std::set<std::string> arriving;
};

FileState& state() {
  static FileState s;
  return s;
}

}  // namespace

void setAssetRoot(const std::string& folder) {
  std::lock_guard lock(state().mutex);
  state().root = folder;
}

const std::string& assetRoot() { return state().root; }

namespace {

std::string pathBelow(const std::string& root, const std::string& name) {
  if (root.empty()) return name;
  if (root.back() == '/') return root + name;
  return root + "/" + name;
}

}  // namespace

std::string assetPath(const std::string& name) {
  std::lock_guard lock(state().mutex);
  return pathBelow(state().root, name);
}

std::string assetFolderProblem(const std::string& folder,
                               const std::vector<std::string>& expected) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::file_status status = fs::status(folder, error);
  if (!fs::exists(status)) return format("asset folder \"%s\" does not exist", folder.c_str());
  if (!fs::is_directory(status))
    return format("asset folder \"%s\" is not a folder", folder.c_str());
  for (const std::string& name : expected)
    if (fs::exists(fs::path(folder) / name, error)) return "";
  std::string names;
  for (const std::string& name : expected) names += (names.empty() ? "" : ", ") + name;
  return format("asset folder \"%s\" holds none of the game's files (%s)", folder.c_str(),
                names.c_str());
}

void setArrivingAssets(std::set<std::string> names) {
  std::lock_guard lock(state().mutex);
  state().arriving = std::move(names);
}

bool anyAssetArriving(const std::vector<std::string>& names) {
  std::lock_guard lock(state().mutex);
  FileState& s = state();
  bool arriving = false;
  for (const std::string& name : names) {
    auto it = s.arriving.find(name);
    if (it == s.arriving.end()) continue;
    std::error_code error;
    if (std::filesystem::exists(pathBelow(s.root, name), error)) {
      s.arriving.erase(it);  // here now, for good
    } else {
      arriving = true;
    }
  }
  return arriving;
}

void reportBadAsset(const std::string& name, const std::string& why) {
  {
    // Keyed by the file name alone: the decoder reports the full path and its caller the
    // asset name, and together they are still one line.
    const std::string file = name.substr(name.find_last_of('/') + 1);
    std::lock_guard lock(state().mutex);
    if (!state().reported.insert(file).second) return;
  }
  log("missing or broken asset: %s (%s)", name.c_str(), why.c_str());
}

}  // namespace tk
