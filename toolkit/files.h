// Where asset files are found: one folder that holds every file the game names.
#pragma once

#include <string>

namespace tk {

void setAssetRoot(const std::string& folder);
const std::string& assetRoot();

// The path of an asset named as the game names it ("Button Tap.wav"): root + "/" + name.
std::string assetPath(const std::string& name);

// Logs "missing or broken asset: <name> (<why>)" once per file name for the process run
// (a full path and the bare asset name count as the same file).
void reportBadAsset(const std::string& name, const std::string& why);

}  // namespace tk
