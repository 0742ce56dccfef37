/*
 * Builds an XML property list in one string and writes it to disk in a single step. A table of
 * name and number pairs supplies most of it, between a fixed head with the configuration name and
 * a closing entry with the texture name. Each pair becomes an integer or a real element, depending
 * on its name and value.
 */
#include "particle_plist.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace assets {

void writeParticlePlist(const std::string& path) {
  // The emitter sits in the middle of a 768 x 1024 screen; the position variance spreads the
  // bubbles over all of it. They rise slowly, sway a little, swell and fade out.
  const std::vector<std::pair<const char*, double>> numbers{
      {"maxParticles", 60},
      {"duration", -1},
      {"emitterType", 0},
      {"angle", 90},
      {"angleVariance", 25},
      {"speed", 45},
      {"speedVariance", 20},
      {"gravityx", 0},
      {"gravityy", 6},
      {"radialAcceleration", 0},
      {"radialAccelVariance", 0},
      {"tangentialAcceleration", 0},
      {"tangentialAccelVariance", 0},
      {"sourcePositionx", 384},
      {"sourcePositiony", 512},
      {"sourcePositionVariancex", 400},
      {"sourcePositionVariancey", 520},
      {"particleLifespan", 6},
      {"particleLifespanVariance", 2},
      {"startParticleSize", 22},
      {"startParticleSizeVariance", 12},
      {"finishParticleSize", 34},
      {"finishParticleSizeVariance", 10},
      {"rotationStart", 0},
      {"rotationStartVariance", 30},
      {"rotationEnd", 0},
      {"rotationEndVariance", 30},
      {"startColorRed", 1},
      {"startColorGreen", 1},
      {"startColorBlue", 1},
      {"startColorAlpha", 0.75},
      {"startColorVarianceRed", 0.1},
      {"startColorVarianceGreen", 0.1},
      {"startColorVarianceBlue", 0},
      {"startColorVarianceAlpha", 0.15},
      {"finishColorRed", 1},
      {"finishColorGreen", 1},
      {"finishColorBlue", 1},
      {"finishColorAlpha", 0},
      {"finishColorVarianceRed", 0},
      {"finishColorVarianceGreen", 0},
      {"finishColorVarianceBlue", 0},
      {"finishColorVarianceAlpha", 0},
      {"maxRadius", 0},
      {"maxRadiusVariance", 0},
      {"minRadius", 0},
      {"rotatePerSecond", 0},
      {"rotatePerSecondVariance", 0},
      {"blendFuncSource", 770},
      {"blendFuncDestination", 771},
      {"emissionRate", 10},
  };
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  text += "\t<key>configName</key>\n\t<string>title_bubbles</string>\n";
  for (const auto& [key, value] : numbers) {
    // The longest name has 26 characters, so an entry stays under 80 bytes. snprintf would cut a
    // longer one short and leave its tag unclosed.
    char line[160];
    const bool whole = value == double(long(value));
    // Being whole is not enough for an integer element: duration -1 is written as a real,
    // blendFuncSource 770 as an integer. The rfind from position 0 is a prefix test that takes
    // both blendFunc names.
    if (whole && (std::string(key) == "maxParticles" || std::string(key) == "emitterType" ||
                  std::string(key).rfind("blendFunc", 0) == 0))
      std::snprintf(line, sizeof line, "\t<key>%s</key>\n\t<integer>%ld</integer>\n", key,
                    long(value));
    else
      std::snprintf(line, sizeof line, "\t<key>%s</key>\n\t<real>%g</real>\n", key, value);
    text += line;
  }
  text += "\t<key>textureFileName</key>\n\t<string>";
  // Added without XML escaping, so the name must not contain an ampersand or a less-than sign.
  text += kParticleTexture;
  text += "</string>\n</dict>\n</plist>\n";
  std::ofstream out(path, std::ios::binary);
  out << text;
  // A failed open or write leaves the stream in a failed state, so this one test covers opening,
  // writing and flushing. The destructor would drop the error silently.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace assets
