// A particle effect read from a particle description file (the common particle plist key
// set: emitter type, rates, lifespans, sizes, colours, gravity or radial motion, texture).
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "toolkit/core/node.h"
#include "toolkit/core/renderer.h"

namespace tk {

class Texture;

// The emitter settings of one description file.
struct ParticleConfig {
  int maxParticles = 0;
  float duration = -1;  // -1: emits forever
  int emitterType = 0;  // 0 gravity, 1 radius
  float angle = 0, angleVariance = 0;
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  Vec2 sourcePositionVariance;
  float radialAcceleration = 0, radialAccelVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelVariance = 0;
  float lifespan = 1, lifespanVariance = 0;
  float startSize = 0, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
  float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  float startColor[4] = {1, 1, 1, 1}, startColorVariance[4] = {0, 0, 0, 0};
  float finishColor[4] = {1, 1, 1, 0}, finishColorVariance[4] = {0, 0, 0, 0};
  float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;
  float emissionRate = 0;  // particles per second; maxParticles / lifespan when absent
  int blendSource = 770, blendDestination = 771;  // GL blend factors
  std::string textureFileName;
};

// Parses the text of a description. Returns nothing for text that is not a particle plist.
std::optional<ParticleConfig> parseParticleConfig(const std::string& xmlText);

class ParticleSystem : public Node {
 public:
  // A missing or broken description (or texture) gives an empty effect, logged once.
  static std::unique_ptr<ParticleSystem> create(Director& director, const std::string& name);
  ParticleSystem(Director& director, ParticleConfig config, std::uint32_t seed = 1);
  ~ParticleSystem() override;

  const ParticleConfig& config() const { return config_; }
  std::size_t particleCount() const;
  void update(float dt);
  void draw(Renderer& renderer, const Affine& toWorld, std::uint8_t opacity) override;

 private:
  struct Particle;
  void emit(float dt);
  Particle newParticle();  // one whose time to live is not positive is to be dropped
  bool advance(Particle& p, float dt) const;  // false once the particle is gone
  float random11();                           // uniform in -1..1
  ParticleConfig config_;
  std::shared_ptr<Texture> texture_;
  std::vector<Particle> particles_;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = true;
  std::mt19937 random_;
};

}  // namespace tk
