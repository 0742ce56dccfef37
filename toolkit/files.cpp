#include "toolkit/files.h"

#include <mutex>
#include <set>

#include "toolkit/log.h"

namespace tk {
namespace {

struct FileState {
  std::mutex mutex;
  std::string root;
  std::set<std::string> reported;
};

// Built at the first call, which C++ makes thread-safe, so it is ready even for code that runs
// during static initialisation.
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

std::string assetPath(const std::string& name) {
  std::lock_guard lock(state().mutex);
  const std::string& root = state().root;
  if (root.empty()) return name;
  if (root.back() == '/') return root + name;
  return root + "/" + name;
}

void reportBadAsset(const std::string& name, const std::string& why) {
  {
    // Keyed by the file name alone: the decoder reports the full path and its caller the
    // asset name, and together they are still one line.
    const std::string file = name.substr(name.find_last_of('/') + 1);
    std::lock_guard lock(state().mutex);
    // The insert is test and record in one step under the lock, so of two threads reporting the
    // same file only one logs.
    if (!state().reported.insert(file).second) return;
  }
  log("missing or broken asset: %s (%s)", name.c_str(), why.c_str());
}

}  // namespace tk
