// Where asset files are found: one folder that holds every file the game names.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace tk {

void setAssetRoot(const std::string& folder);
const std::string& assetRoot();

// The path of an asset named as the game names it ("Button Tap.wav"): root + "/" + name.
std::string assetPath(const std::string& name);

// Why `folder` cannot be the asset folder: it does not exist, is not a folder, or holds none
// of the files `expected` names. Empty when it holds at least one of them (a folder that
// misses some files is still the asset folder; each missing file is reported when read).
std::string assetFolderProblem(const std::string& folder, const std::vector<std::string>& expected);

// Logs "missing or broken asset: <name> (<why>)" once per file name for the process run
// (a full path and the bare asset name count as the same file).
void reportBadAsset(const std::string& name, const std::string& why);

// Asset files still on their way: a page streams some in after its first frame. A name in the
// set counts as arriving until a file of that name is there. The set is empty on the desktop.
void setArrivingAssets(std::set<std::string> names);
// True while any of `names` is still on its way; a file that is merely missing is not.
bool anyAssetArriving(const std::vector<std::string>& names);

}  // namespace tk
