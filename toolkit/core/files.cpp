/*
 * Turns asset names into paths below a root folder, tracks the files still to come and logs each
 * broken one once. AssetFolder's methods share the root and two name sets under one mutex; joining
 * paths and checking a folder are free functions without state.
 */
#include "toolkit/core/files.h"

#include <filesystem>
#include <utility>

#include "toolkit/core/log.h"

namespace tk {
namespace {

// Adds a slash only where the root lacks one: "data" and "data/" both give "data/a.png".
std::string pathBelow(const std::string& root, const std::string& name) {
  if (root.empty()) return name;
  if (root.back() == '/') return root + name;
  return root + "/" + name;
}

}  // namespace

void AssetFolder::setRoot(const std::string& folder) {
  std::lock_guard lock(mutex_);
  root_ = folder;
}

std::string AssetFolder::root() const {
  std::lock_guard lock(mutex_);
  return root_;
}

std::string AssetFolder::path(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return pathBelow(root_, name);
}

std::string assetFolderProblem(const std::string& folder,
                               const std::vector<std::string>& expected) {
  namespace fs = std::filesystem;
  // Passing an error code keeps failed lookups from throwing; an empty `expected` ends in the last
  // message.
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

void AssetFolder::setArriving(std::set<std::string> names) {
  std::lock_guard lock(mutex_);
  arriving_ = std::move(names);
}

bool AssetFolder::anyArriving(const std::vector<std::string>& names) {
  std::lock_guard lock(mutex_);
  bool arriving = false;
  // Goes on after a name is found arriving, so that each listed file already there leaves the set.
  for (const std::string& name : names) {
    auto it = arriving_.find(name);
    if (it == arriving_.end()) continue;
    std::error_code error;
    // Not path(), which would lock the mutex this thread already holds.
    if (std::filesystem::exists(pathBelow(root_, name), error)) {
      arriving_.erase(it);  // here now, for good
    } else {
      arriving = true;
    }
  }
  return arriving;
}

void AssetFolder::reportBad(const std::string& name, const std::string& why) {
  {
    // Keyed by the file name alone: the decoder reports the full path and its caller the
    // asset name, and together they are still one line.
    const std::string file = name.substr(name.find_last_of('/') + 1);
    std::lock_guard lock(mutex_);
    if (!reported_.insert(file).second) return;
  }
  // Logged after the lock is released, so a log sink may call back into this folder.
  logBadAsset(name, why);
}

void logBadAsset(const std::string& name, const std::string& why) {
  log("missing or broken asset: %s (%s)", name.c_str(), why.c_str());
}

}  // namespace tk
