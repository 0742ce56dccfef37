// Where asset files are found: one folder that holds every file the game names.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tk {

// A game's asset folder: where its files are, which of them have been reported missing or
// broken, and which are still on their way. Each director has its own (Director::assets());
// the decoder threads read it too, so every call takes its lock.
class AssetFolder {
 public:
  void setRoot(const std::string& folder);
  std::string root() const;

  // The path of an asset named as the game names it ("Button Tap.wav"): root + "/" + name.
  std::string path(const std::string& name) const;

  // Logs "missing or broken asset: <name> (<why>)" once per file name for this folder (a
  // full path and the bare asset name count as the same file).
  void reportBad(const std::string& name, const std::string& why);

  // Asset files still on their way: a page streams some in after its first frame. A name in
  // the set counts as arriving until a file of that name is there. Empty on the desktop.
  void setArriving(std::set<std::string> names);
  // True while any of `names` is still on its way; a file that is merely missing is not.
  bool anyArriving(const std::vector<std::string>& names);

 private:
  mutable std::mutex mutex_;
  std::string root_;
  std::set<std::string> reported_;
  std::set<std::string> arriving_;
};

// The line itself, "missing or broken asset: <name> (<why>)", every time: for what reads
// files outside any director's folder (AssetFolder::reportBad says it once per file).
void logBadAsset(const std::string& name, const std::string& why);

// Why `folder` cannot be the asset folder: it does not exist, is not a folder, or holds none
// of the files `expected` names. Empty when it holds at least one of them (a folder that
// misses some files is still the asset folder; each missing file is reported when read).
std::string assetFolderProblem(const std::string& folder, const std::vector<std::string>& expected);

}  // namespace tk
