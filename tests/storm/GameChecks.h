// What must hold for the game after every frame, whatever the input: one running scene
// holding one screen layer, the globals in range, the play scene's pieces consistent, the
// clock text well formed, every node reference of a screen pointing at a live node of its
// own scene, and a bounded scene graph. Shared by the storm, soak and bad-install suites.
#pragma once

#include <cstddef>
#include <string>

namespace tk {
class Director;
class Node;
class Scene;
}  // namespace tk

namespace reliability {

// Which screen a scene shows.
enum class Screen { None, Title, LevelSelection, Play, Other };
Screen screenOf(const tk::Scene* scene);
const char* screenName(Screen screen);

// The first layer of `scene` if it is a T.
template <class T>
T* layerOf(const tk::Scene* scene);

struct CheckLimits {
  std::size_t maxNodesPerScene = 2000;
};

// Empty when everything holds; otherwise a description of the first broken invariant.
std::string checkGame(tk::Director& director, const CheckLimits& limits = {});

// Empty when every piece of the running play scene is at rest in its tray slot (visible, at
// its normal size), held, or placed, and a piece is held only while `aFingerIsDown`; checked
// once no scene change is under way.
std::string checkPiecesAtRest(const tk::Director& director, bool aFingerIsDown);

// Every node under `root`, `root` included.
std::size_t countNodes(const tk::Node* root);

}  // namespace reliability
