// Particle descriptions from arbitrary bytes: parsing never crashes, and whatever it accepts
// runs as an emitter (frames of several lengths, drawn) with every particle finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "toolkit/core/director.h"
#include "toolkit/core/log.h"
#include "toolkit/core/particles.h"

namespace {

class PlainTexture : public tk::Texture {
 public:
  tk::Size size() const override { return {8, 8}; }
  std::size_t byteSize() const override { return 8 * 8 * 4; }
};

// Decodes every name to a small texture and checks what the emitter asks to draw.
class CheckingRenderer : public tk::Renderer {
 public:
  std::shared_ptr<tk::Texture> loadImage(const std::string&) override {
    return std::make_shared<PlainTexture>();
  }
  std::shared_ptr<tk::Texture> renderText(const std::string&, const std::string&, float,
                                          tk::Color3B) override {
    return nullptr;
  }
  void beginFrame(tk::Size) override {}
  void drawTexture(const tk::Texture&, const tk::Rect& dest, float rotation, tk::Color4B,
                   tk::BlendMode) override {
    if (!std::isfinite(dest.origin.x) || !std::isfinite(dest.origin.y) ||
        !std::isfinite(dest.size.width) || !std::isfinite(dest.size.height) ||
        !(dest.size.width >= 0) || !(dest.size.height >= 0) || !std::isfinite(rotation))
      std::abort();
  }
  void fillFrame(tk::Color4B) override {}
  void endFrame() override {}
};

// The run's one engine: a director whose texture cache decodes
// every name through the checking renderer. Never destroyed (the fuzzer ends the process).
struct Engine {
  CheckingRenderer renderer;
  tk::Director director;
  Engine() {
    tk::setLogToStderr(false);
    director.textureCache().setRenderer(&renderer);
  }
};

Engine& engine() {
  static Engine* made = new Engine;
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& e = engine();
  CheckingRenderer& r = e.renderer;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<tk::ParticleConfig> config = tk::parseParticleConfig(text);
  if (!config) return 0;
  if (config->maxParticles < 0 || config->maxParticles > 4000 ||
      !std::isfinite(config->emissionRate))
    std::abort();
  {
    tk::ParticleSystem system(e.director, *config, static_cast<std::uint32_t>(size));
    const float frames[] = {1.0f / 60, 0.5f, 0.0f, 1.0f / 30, 5.0f, -1.0f, 0.25f, 1.0f / 60};
    for (float dt : frames) {
      system.update(dt);
      if (system.particleCount() > static_cast<std::size_t>(system.config().maxParticles))
        std::abort();
      system.draw(r, tk::Affine{}, 255);
    }
  }
  e.director.textureCache().clear();
  return 0;
}
