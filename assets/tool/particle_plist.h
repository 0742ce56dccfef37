// "bg.plist": gentle bubbles drifting up over the title screen, in the common particle plist
// format, with the texture it names.
#pragma once

#include <string>

namespace assets {

inline constexpr const char* kParticleTexture = "particle.png";

void writeParticlePlist(const std::string& path);

}  // namespace assets
