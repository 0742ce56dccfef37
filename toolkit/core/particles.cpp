/*
 * Reads particle descriptions from XML property lists and runs the effects they describe. Parsing
 * goes from dictionary entries to raw settings and then through clamped(), so the simulation can
 * rely on bounded, finite values. Each frame the scheduled update first emits new particles, then
 * advances the live ones and drops those that have expired; drawing only reads the result. A
 * particle draws its random values once, at birth, and from then on changes at fixed rates that
 * bring it to its end values as its life runs out. The emitter type selects between motion by
 * velocity and acceleration and motion around a centre.
 */
#include "toolkit/core/particles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <sstream>
#include <type_traits>

#include "toolkit/core/director.h"
#include "toolkit/core/files.h"
#include "toolkit/core/numbers.h"

namespace tk {
namespace {

constexpr int kMaxParticles = 4000;
constexpr float kMaxMagnitude = 1e6f;
constexpr float kMaxLifespan = 1000;
constexpr float kDegToRad = 3.14159265358979f / 180;

// std::clamp would let a NaN through, so non-finite input is replaced first. An infinity also
// takes the fallback, not the nearer bound.
float sane(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

float magnitude(float v) { return sane(v, -kMaxMagnitude, kMaxMagnitude, 0); }

// Brings every setting into a range the emitter can run with, whatever the file said.
ParticleConfig clamped(ParticleConfig c) {
  // Also bounds the memory the constructor reserves and the work done per frame.
  c.maxParticles = std::clamp(c.maxParticles, 0, kMaxParticles);
  c.duration = sane(c.duration, -1, kMaxMagnitude, -1);
  // Any negative duration means endless. It is folded to exactly -1 because emit() compares with
  // that value, so -0.5 also runs forever.
  if (c.duration < 0) c.duration = -1;
  // Unknown types fall back to 0, the velocity mode; the rest of the code only asks whether the
  // type is 0.
  if (c.emitterType != 1) c.emitterType = 0;
  for (float* v : {&c.angle,
                   &c.angleVariance,
                   &c.speed,
                   &c.speedVariance,
                   &c.gravity.x,
                   &c.gravity.y,
                   &c.sourcePositionVariance.x,
                   &c.sourcePositionVariance.y,
                   &c.radialAcceleration,
                   &c.radialAccelVariance,
                   &c.tangentialAcceleration,
                   &c.tangentialAccelVariance,
                   &c.startSizeVariance,
                   &c.finishSizeVariance,
                   &c.rotationStart,
                   &c.rotationStartVariance,
                   &c.rotationEnd,
                   &c.rotationEndVariance,
                   &c.maxRadius,
                   &c.maxRadiusVariance,
                   &c.minRadius,
                   &c.rotatePerSecond,
                   &c.rotatePerSecondVariance})
    *v = magnitude(*v);
  c.lifespan = sane(c.lifespan, 0, kMaxLifespan, 1);
  c.lifespanVariance = sane(c.lifespanVariance, -kMaxLifespan, kMaxLifespan, 0);
  c.startSize = sane(c.startSize, 0, kMaxMagnitude, 0);
  // -1 keeps its meaning: "end as large as it started".
  c.finishSize = c.finishSize == -1 ? -1 : sane(c.finishSize, 0, kMaxMagnitude, 0);
  for (int i = 0; i < 4; ++i) {
    c.startColor[i] = sane(c.startColor[i], 0, 1, 1);
    c.finishColor[i] = sane(c.finishColor[i], 0, 1, 1);
    c.startColorVariance[i] = sane(c.startColorVariance[i], -1, 1, 0);
    c.finishColorVariance[i] = sane(c.finishColorVariance[i], -1, 1, 0);
  }
  // A rate of 0 is allowed and means no emission; update() then skips emit(), which divides by the
  // rate.
  c.emissionRate = sane(c.emissionRate, 0, 100000, 0);
  // Only the file name counts: every asset lives in the one asset folder.
  if (auto slash = c.textureFileName.find_last_of("/\\"); slash != std::string::npos)
    c.textureFileName = c.textureFileName.substr(slash + 1);
  return c;
}

struct Value {
  double number = 0;
  bool isNumber = false;
  std::string text;
};

bool parseNumber(const char* s, double& out) {
  const std::optional<double> v = parseDecimal(s);
  if (v) out = *v;
  return v.has_value();
}

using Values = std::map<std::string, Value>;

// The dictionary's keys with the values that follow them; values of other types are skipped.
Values readValues(const pugi::xml_node& dict) {
  Values values;
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    // pugixml's default parsing drops comments and blank text, so the next sibling is the value
    // element. If a value is missing and another key follows, that key is skipped as a value here
    // and then read as a key by the loop.
    pugi::xml_node v = key.next_sibling();
    if (!v) break;
    Value value;
    const std::string type = v.name();
    if (type == "real" || type == "integer") {
      // Text that is not a number leaves isNumber false; the entry is stored all the same, and
      // readNumber treats it as absent.
      value.isNumber = parseNumber(v.child_value(), value.number);
    } else if (type == "true" || type == "false") {
      value.isNumber = true;
      value.number = type == "true";
    } else if (type == "string") {
      value.text = v.child_value();
      // A string keeps its text and may count as a number too, so a setting written as the string
      // "30" still works.
      value.isNumber = parseNumber(value.text.c_str(), value.number);
    } else {
      continue;
    }
    // When a key is repeated, the last usable value wins.
    values[key.child_value()] = std::move(value);
  }
  return values;
}

// Sets `field` from the number called `name`, if there is one.
template <class T>
bool readNumber(const Values& values, const std::string& name, T& field) {
  auto it = values.find(name);
  if (it == values.end() || !it->second.isNumber) return false;
  double v = it->second.number;
  if constexpr (std::is_integral_v<T>) {
    // An infinity, from text too large for a double, leaves an integer field at its default,
    // whereas the floating-point branch limits it to 1e30.
    if (!std::isfinite(v)) return false;
    // Limited before the cast, because converting a double outside the target's range is
    // undefined. 1e9 fits a 32-bit int, and 1e30 below fits a float.
    field = static_cast<T>(std::clamp(v, -1e9, 1e9));
  } else {
    field = static_cast<T>(std::clamp(v, -1e30, 1e30));
  }
  return true;
}

// Every setting but the emission rate, as the file gives it.
ParticleConfig readSettings(const Values& values) {
  ParticleConfig c;
  // Ignores the result on purpose of defaults: a missing or non-numeric entry leaves the field as
  // ParticleConfig initialised it.
  auto num = [&](const std::string& name, auto& field) { readNumber(values, name, field); };
  num("maxParticles", c.maxParticles);
  num("duration", c.duration);
  num("emitterType", c.emitterType);
  num("angle", c.angle);
  num("angleVariance", c.angleVariance);
  num("speed", c.speed);
  num("speedVariance", c.speedVariance);
  num("gravityx", c.gravity.x);
  num("gravityy", c.gravity.y);
  num("sourcePositionVariancex", c.sourcePositionVariance.x);
  num("sourcePositionVariancey", c.sourcePositionVariance.y);
  num("radialAcceleration", c.radialAcceleration);
  num("radialAccelVariance", c.radialAccelVariance);
  num("tangentialAcceleration", c.tangentialAcceleration);
  num("tangentialAccelVariance", c.tangentialAccelVariance);
  num("particleLifespan", c.lifespan);
  num("particleLifespanVariance", c.lifespanVariance);
  num("startParticleSize", c.startSize);
  num("startParticleSizeVariance", c.startSizeVariance);
  num("finishParticleSize", c.finishSize);
  num("finishParticleSizeVariance", c.finishSizeVariance);
  num("rotationStart", c.rotationStart);
  num("rotationStartVariance", c.rotationStartVariance);
  num("rotationEnd", c.rotationEnd);
  num("rotationEndVariance", c.rotationEndVariance);
  num("maxRadius", c.maxRadius);
  num("maxRadiusVariance", c.maxRadiusVariance);
  num("minRadius", c.minRadius);
  num("rotatePerSecond", c.rotatePerSecond);
  num("rotatePerSecondVariance", c.rotatePerSecondVariance);
  num("blendFuncSource", c.blendSource);
  num("blendFuncDestination", c.blendDestination);
  static const char* channels[4] = {"Red", "Green", "Blue", "Alpha"};
  for (int i = 0; i < 4; ++i) {
    const std::string ch = channels[i];
    num("startColor" + ch, c.startColor[i]);
    num("startColorVariance" + ch, c.startColorVariance[i]);
    num("finishColor" + ch, c.finishColor[i]);
    num("finishColorVariance" + ch, c.finishColorVariance[i]);
  }
  if (auto it = values.find("textureFileName"); it != values.end())
    c.textureFileName = it->second.text;
  return c;
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(const std::string& xmlText) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xmlText.data(), xmlText.size(), pugi::parse_default, pugi::encoding_utf8))
    return std::nullopt;
  pugi::xml_node plist = doc.child("plist");
  // Accepts the dictionary inside a plist element or, when there is no plist, at the top level.
  pugi::xml_node dict = plist ? plist.child("dict") : doc.child("dict");
  if (!dict) return std::nullopt;

  const Values values = readValues(dict);
  // Clamped before the rate is derived, so the division below works on bounded numbers. With 200
  // particles living 4 seconds, 50 per second replaces them as fast as they die.
  ParticleConfig c = clamped(readSettings(values));
  // Without a usable rate of its own, the effect keeps its particles topped up.
  if (!readNumber(values, "emissionRate", c.emissionRate) || !(c.emissionRate > 0))
    c.emissionRate = c.lifespan > 0 ? c.maxParticles / c.lifespan : 0;
  // The rate was set after the first clamp, so it needs its own pass: 4000 particles living 0.001
  // seconds would ask for 4000000 per second and are held to 100000.
  return clamped(c);
}

// One live particle, positioned relative to the emitter. The delta fields are changes per second,
// fixed at birth.
struct ParticleSystem::Particle {
  Vec2 pos;
  Vec2 dir;  // gravity mode: velocity
  float radialAccel = 0, tangentialAccel = 0;
  // Both angle and degreesPerSecond hold radians here; newParticle() converts them from the
  // degrees in the config.
  float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
  float color[4] = {}, deltaColor[4] = {};
  float size = 0, deltaSize = 0;
  float rotation = 0, deltaRotation = 0;
  float timeToLive = 0;
};

std::unique_ptr<ParticleSystem> ParticleSystem::create(Director& director,
                                                       const std::string& name) {
  AssetFolder& assets = director.assets();
  std::ifstream in(assets.path(name), std::ios::binary);
  // A missing or malformed description is reported and still yields a system, built from a default
  // config, so the caller gets a node either way.
  if (!in) {
    assets.reportBad(name, "particle description not found");
    return std::make_unique<ParticleSystem>(director, ParticleConfig{});
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<ParticleConfig> config = parseParticleConfig(text.str());
  if (!config) {
    assets.reportBad(name, "not a particle description");
    return std::make_unique<ParticleSystem>(director, ParticleConfig{});
  }
  // Reported but not fatal: the system runs without a texture, and draw() returns early.
  if (config->textureFileName.empty()) assets.reportBad(name, "no textureFileName");
  return std::make_unique<ParticleSystem>(director, *config);
}

// Clamps again because a config can be passed in directly without going through the parser. The
// seed fixes the random sequence, so the same config, seed and time steps replay the same effect.
ParticleSystem::ParticleSystem(Director& director, ParticleConfig config, std::uint32_t seed)
    : Node(director), config_(clamped(std::move(config))), random_(seed) {
  // emit() stops at maxParticles, so the list does not have to grow beyond this.
  particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
  if (!config_.textureFileName.empty())
    texture_ = director.textureCache().addImage(config_.textureFileName);
  active_ = config_.maxParticles > 0;
  // The callback captures this; the Node destructor unschedules it.
  scheduleUpdate([this](float dt) { update(dt); });
}

// Defined here because destroying the particle list needs the complete Particle type.
ParticleSystem::~ParticleSystem() = default;

std::size_t ParticleSystem::particleCount() const { return particles_.size(); }

float ParticleSystem::random11() {
  // Maps the generator's 0 to -1 and its maximum to 1, both ends included, so a variance spreads a
  // setting evenly to either side.
  return static_cast<float>(random_() / static_cast<double>(std::mt19937::max())) * 2 - 1;
}

ParticleSystem::Particle ParticleSystem::newParticle() {
  const ParticleConfig& c = config_;
  Particle p;
  p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
  // Must come before the divisions by timeToLive below. With lifespan 1 and variance 2, a draw of
  // -0.75 gives -0.5, raised to 0, and emit() throws the particle away.
  if (p.timeToLive <= 0) return p;
  p.pos = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};
  for (int i = 0; i < 4; ++i) {
    float start = std::clamp(c.startColor[i] + c.startColorVariance[i] * random11(), 0.0f, 1.0f);
    float end = std::clamp(c.finishColor[i] + c.finishColorVariance[i] * random11(), 0.0f, 1.0f);
    p.color[i] = start;
    // Reaches the end value just as life runs out: from 1 to 0 over 2 seconds is -0.5 per second.
    p.deltaColor[i] = (end - start) / p.timeToLive;
  }
  const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
  // With -1 the end size copies the varied start size, so deltaSize is 0 and the particle keeps
  // its size.
  const float endSize = c.finishSize == -1
                            ? startSize
                            : std::max(0.0f, c.finishSize + c.finishSizeVariance * random11());
  p.size = startSize;
  p.deltaSize = (endSize - startSize) / p.timeToLive;
  const float startRot = c.rotationStart + c.rotationStartVariance * random11();
  const float endRot = c.rotationEnd + c.rotationEndVariance * random11();
  p.rotation = startRot;
  p.deltaRotation = (endRot - startRot) / p.timeToLive;
  // The same angle serves both modes: the direction of the initial velocity, or the starting place
  // on the circle.
  const float a = (c.angle + c.angleVariance * random11()) * kDegToRad;
  if (c.emitterType == 0) {
    const float speed = c.speed + c.speedVariance * random11();
    p.dir = {std::cos(a) * speed, std::sin(a) * speed};
    p.radialAccel = c.radialAcceleration + c.radialAccelVariance * random11();
    p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * random11();
  } else {
    const float startRadius = c.maxRadius + c.maxRadiusVariance * random11();
    p.radius = startRadius;
    // Heads for minRadius at the end of life, growing instead of shrinking if the start radius is
    // smaller.
    p.deltaRadius = (c.minRadius - startRadius) / p.timeToLive;
    p.angle = a;
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * random11()) * kDegToRad;
  }
  return p;
}

void ParticleSystem::emit(float dt) {
  const ParticleConfig& c = config_;
  // Seconds between particles; update() calls this only with a positive rate.
  const float rate = 1 / c.emissionRate;
  // Time spent full is not saved up, so room opening later does not release a burst for the whole
  // wait. At 50 per second the interval is 0.02, and a step of 0.05 from an empty counter emits
  // two particles and carries 0.01 over.
  if (particles_.size() < static_cast<std::size_t>(c.maxParticles)) emitCounter_ += dt;
  while (particles_.size() < static_cast<std::size_t>(c.maxParticles) && emitCounter_ > rate) {
    emitCounter_ -= rate;
    const Particle p = newParticle();
    // A particle born without life still uses up its interval but is not stored.
    if (p.timeToLive > 0) particles_.push_back(p);
  }
  elapsed_ += dt;
  // Only emission stops here; particles already alive run on until they expire.
  if (c.duration != -1 && elapsed_ > c.duration) active_ = false;
}

// Moves one particle by dt and returns false once it should be removed.
bool ParticleSystem::advance(Particle& p, float dt) const {
  const ParticleConfig& c = config_;
  p.timeToLive -= dt;
  if (p.timeToLive <= 0) return false;
  if (c.emitterType == 0) {
    Vec2 radial{0, 0};
    const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
    // A particle exactly on the emitter has no outward direction; it gets zero radial and
    // tangential pull instead of a division by zero.
    if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
    // The outward direction turned a quarter counter-clockwise: straight right (1, 0) with
    // acceleration 10 gives (0, 10).
    const Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
    p.dir.x += (radial.x * p.radialAccel + tangential.x + c.gravity.x) * dt;
    p.dir.y += (radial.y * p.radialAccel + tangential.y + c.gravity.y) * dt;
    // Uses the velocity just updated, so acceleration already affects this step's movement.
    p.pos.x += p.dir.x * dt;
    p.pos.y += p.dir.y * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    // The minus signs put angle 0 to the left of the emitter: radius 10 gives (-10, 0). This
    // replaces the scattered position from newParticle(), so sourcePositionVariance has no effect
    // in this mode.
    p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  for (int k = 0; k < 4; ++k)
    p.color[k] = std::clamp(p.color[k] + p.deltaColor[k] * dt, 0.0f, 1.0f);
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
  // Runaway values (huge accelerations) end the particle rather than poison the maths.
  return std::isfinite(p.pos.x) && std::isfinite(p.pos.y) && std::fabs(p.pos.x) <= 1e7f &&
         std::fabs(p.pos.y) <= 1e7f;
}

void ParticleSystem::update(float dt) {
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0)) return;
  dt = std::min(dt, 1.0f);  // a long stall does not fling particles across the screen
  // Emits before advancing, so new particles are moved once before they are first drawn.
  if (active_ && config_.emissionRate > 0) emit(dt);
  for (std::size_t i = 0; i < particles_.size();) {
    if (advance(particles_[i], dt)) {
      ++i;
    } else {
      // Fills the gap with the last particle, which avoids shifting the rest but does not keep
      // their order. The index stays put so that the moved particle gets its own step.
      particles_[i] = particles_.back();
      particles_.pop_back();
    }
  }
}

void ParticleSystem::draw(Renderer& renderer, const Affine& toWorld, std::uint8_t opacity) {
  Texture* image = texture_ && !particles_.empty() ? texture_->drawable() : nullptr;
  if (!image) return;
  // Only destination 1 with source 770 or 1 selects additive blending; every other pair is drawn
  // with alpha blending.
  const bool additive =
      (config_.blendSource == 770 || config_.blendSource == 1) && config_.blendDestination == 1;
  const BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
  for (const Particle& p : particles_) {
    if (p.size <= 0) continue;
    // Positions are mapped at draw time, so moving the node carries its living particles along.
    const Vec2 centre = toWorld.apply(p.pos);
    // A mirrored node has a negative scale, which must not turn into a negative width or height.
    const float w = p.size * std::fabs(toWorld.sx), h = p.size * std::fabs(toWorld.sy);
    auto channel = [](float v) {
      // Adding 0.5 rounds to nearest, since the cast truncates: 0.5 becomes 128 and 1 becomes 255.
      return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
    };
    Color4B tint{channel(p.color[0]), channel(p.color[1]), channel(p.color[2]),
                 static_cast<std::uint8_t>((unsigned(channel(p.color[3])) * opacity + 127) / 255)};
    if (tint.a == 0) continue;
    // The rectangle starts half its size before the centre, so the particle grows and shrinks
    // around its position.
    renderer.drawTexture(*image, Rect{{centre.x - w / 2, centre.y - h / 2}, {w, h}}, p.rotation,
                         tint, blend);
  }
}

}  // namespace tk
