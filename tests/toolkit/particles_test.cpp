/*
 * Follows particle effects from description text to draw calls. The parser turns a plist into a
 * config or refuses it, a ParticleSystem built from that config advances with the frames, and the
 * fake renderer records one draw for each live particle. Particle values are random, so checks use
 * bounds or compare runs of equal seed. kSparkles is the shared sample, and tests change single
 * fields of a config parsed from it.
 */
#include "toolkit/core/particles.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "toolkit_fixture.h"

namespace tk::test {
namespace {

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
         "</dict></plist>";
}

// Leaves out emissionRate, so the parser has to derive it. The duration of -1 keeps the effect
// emitting without end.
const std::string kSparkles = plist(R"(
  <key>maxParticles</key><integer>50</integer>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><real>0</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>10</real>
  <key>speed</key><real>100</real><key>speedVariance</key><real>20</real>
  <key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>
  <key>sourcePositionVariancex</key><real>300</real><key>sourcePositionVariancey</key><real>0</real>
  <key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>
  <key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>8</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>rotationStart</key><real>0</real><key>rotationEnd</key><real>180</real>
  <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>star.png</string>
)");

TEST(ParticleConfigParse, ReadsTheCommonKeys) {
  auto c = parseParticleConfig(kSparkles);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->maxParticles, 50);
  EXPECT_EQ(c->duration, -1);
  EXPECT_EQ(c->angle, 90);
  EXPECT_EQ(c->speedVariance, 20);
  EXPECT_EQ(c->gravity, (Vec2{0, -50}));
  EXPECT_EQ(c->sourcePositionVariance, (Vec2{300, 0}));
  EXPECT_EQ(c->lifespan, 2);
  EXPECT_EQ(c->finishSize, 4);
  EXPECT_FLOAT_EQ(c->startColor[1], 0.5f);
  EXPECT_EQ(c->finishColor[3], 0);
  EXPECT_EQ(c->rotationEnd, 180);
  EXPECT_EQ(c->blendDestination, 1);
  EXPECT_EQ(c->textureFileName, "star.png");
  // 50 particles / 2 s = 25 a second; the variance of the lifespan plays no part.
  EXPECT_FLOAT_EQ(c->emissionRate, 25) << "maxParticles / lifespan when absent";
}

TEST(ParticleConfigParse, RejectsTextThatIsNoPlistAndClampsAbsurdValues) {
  // Three kinds of refusal: empty text, text that is not XML, and well-formed XML whose plist
  // holds an array instead of a dict.
  EXPECT_FALSE(parseParticleConfig(""));
  EXPECT_FALSE(parseParticleConfig("not xml at all <<<"));
  EXPECT_FALSE(parseParticleConfig("<plist><array/></plist>"));
  // Once there is a dict, a bad value no longer causes refusal but is clamped or replaced on its
  // own. The last key has no value after it, which must not upset the parse either.
  auto c = parseParticleConfig(plist(R"(
    <key>maxParticles</key><integer>99999999999</integer>
    <key>particleLifespan</key><real>nan</real>
    <key>speed</key><real>1e300</real>
    <key>startColorRed</key><real>7</real>
    <key>emitterType</key><integer>42</integer>
    <key>emissionRate</key><real>-5</real>
    <key>textureFileName</key><string>../../secret/star.png</string>
    <key>angle</key>
  )"));
  ASSERT_TRUE(c);
  // The number given does not fit in 32 bits. Checking both ends also catches a value that wrapped
  // round to zero or below.
  EXPECT_LE(c->maxParticles, 5000);
  EXPECT_GT(c->maxParticles, 0);
  EXPECT_TRUE(std::isfinite(c->lifespan));
  EXPECT_LE(std::fabs(c->speed), 1e6f);
  EXPECT_EQ(c->startColor[0], 1);
  EXPECT_EQ(c->emitterType, 0);
  EXPECT_GT(c->emissionRate, 0) << "a negative rate falls back to maxParticles / lifespan";
  EXPECT_EQ(c->textureFileName, "star.png") << "only a name inside the asset folder";
}

TEST(ParticleConfigParse, SurvivesMangledDescriptions) {
  // Byte flips, cuts and splices of a real description: every result parses or is refused,
  // and any emitter built from it runs a few frames.
  Director director;
  // The fixed seed repeats the same edits on each run, so a failing round can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string text = kSparkles;
    const int edits = 1 + static_cast<int>(random() % 8);
    // The test for empty text guards the modulo below, since random() % 0 is undefined.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      const std::size_t at = random() % text.size();
      switch (random() % 4) {
        case 0:
          text[at] = static_cast<char>(random() % 256);
          break;
        case 1:
          // Lengths may run past the end, where erase and substr simply stop. Only a start beyond
          // the end would throw, and the modulo rules that out.
          text.erase(at, random() % 20);
          break;
        case 2:
          text.insert(at, text.substr(random() % text.size(), random() % 40));
          break;
        case 3:
          // Close to the float limit of about 3.4e38, so arithmetic on such a value can overflow
          // to infinity if it gets through unclamped.
          text.insert(at, "<real>1e38</real>");
          break;
      }
    }
    if (auto c = parseParticleConfig(text)) {
      ParticleSystem p(director, *c, static_cast<std::uint32_t>(round));
      for (int f = 0; f < 5; ++f) p.update(0.5f);
      EXPECT_LE(p.particleCount(), static_cast<std::size_t>(c->maxParticles));
    }
  }
}

class ParticlesTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    renderer.images["star.png"] = {16, 16};
  }
  // Dereferences unchecked, relying on kSparkles to parse, which ReadsTheCommonKeys asserts. Each
  // call parses anew, so a test may alter its copy freely.
  ParticleConfig config() { return *parseParticleConfig(kSparkles); }
};

TEST_F(ParticlesTest, EmitsUpToItsMaximumAndDrawsTintedAdditiveQuads) {
  ParticleSystem* p = scene->addChild(std::make_unique<ParticleSystem>(director(), config()));
  p->setPosition(384, 512);
  // One long step: at 25 a second about a dozen particles are due, well over the 5 asked for.
  frames(1, 0.5f);
  EXPECT_GT(p->particleCount(), 5u);
  EXPECT_LE(p->particleCount(), 50u);
  frames(1);
  ASSERT_EQ(renderer.calls.size(), p->particleCount());
  for (const auto& c : renderer.calls) {
    EXPECT_EQ(c.texture, "star.png");
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_EQ(c.tint.r, 255);
    // 0.5 * 255 is 127.5, so 127 allows for rounding down.
    EXPECT_GE(c.tint.g, 127) << "green moves from 0.5 towards its finish value 1";
    EXPECT_NEAR(c.dest.size.width, c.dest.size.height, 1e-3);
    // Particles start up to 300 to either side. At most 120 a second and 10 degrees off vertical,
    // they drift about 21 a second sideways, so some 11 by now, which the spare 28 covers.
    EXPECT_NEAR(c.dest.midX(), 384, 300 + 8 + 20);
  }
  // A minute is thirty mean lifespans, long enough for births and deaths to balance.
  frames(600, 0.1f);
  // 25 a second living about 2 s: close to the maximum, never above it.
  EXPECT_GE(p->particleCount(), 40u);
  EXPECT_LE(p->particleCount(), 50u);
}

TEST_F(ParticlesTest, NormalBlendFactorsDrawWithAlphaBlending) {
  ParticleConfig c = config();
  // Only the destination factor differs from kSparkles, 771 in place of 1, and that alone turns
  // additive blending into alpha.
  c.blendSource = 770;
  c.blendDestination = 771;
  ParticleSystem* p = scene->addChild(std::make_unique<ParticleSystem>(director(), c));
  frames(2, 0.5f);
  ASSERT_FALSE(renderer.calls.empty());
  EXPECT_EQ(renderer.calls[0].blend, BlendMode::Alpha);
  EXPECT_GT(p->particleCount(), 0u);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
  auto run = [this](std::uint32_t seed) {
    // Starts over for each seed, so particles of the run before are not drawn along with these.
    ToolkitTest::SetUp();
    renderer.images["star.png"] = {16, 16};
    ParticleSystem* p =
        scene->addChild(std::make_unique<ParticleSystem>(director(), config(), seed));
    frames(30, 0.05f);
    std::vector<float> xs;
    // Adds x and rotation into one number per particle, so a change in either can show.
    for (const auto& c : renderer.calls) xs.push_back(c.dest.origin.x + c.rotation);
    EXPECT_GT(p->particleCount(), 0u);
    return xs;
  };
  const auto a = run(3), b = run(3), c = run(4);
  // Exact comparison of floats holds here because equal seeds and equal steps repeat the same
  // arithmetic.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticlesTest, StandsStillWhileTheGameLoopIsPaused) {
  ParticleSystem* p = scene->addChild(std::make_unique<ParticleSystem>(director(), config()));
  frames(5, 0.1f);
  const std::size_t count = p->particleCount();
  const auto before = renderer.calls.size();
  director().pause();
  // Running on, these 5 s would take the count from about a dozen to near the maximum, so an
  // unchanged count shows that emission stood still.
  frames(50, 0.1f);
  EXPECT_EQ(p->particleCount(), count);
  EXPECT_EQ(renderer.calls.size(), before) << "still drawn";
}

TEST_F(ParticlesTest, FiniteDurationStopsEmittingAndParticlesDieOut) {
  ParticleConfig c = config();
  c.duration = 0.5f;
  ParticleSystem* p = scene->addChild(std::make_unique<ParticleSystem>(director(), c));
  // At 1 s emission has been over for half a second, but the shortest life is 2 - 0.5 = 1.5 s, so
  // particles remain. The 4 s that follow outlast the longest life of 2.5 s.
  frames(10, 0.1f);
  EXPECT_GT(p->particleCount(), 0u);
  frames(40, 0.1f);
  EXPECT_EQ(p->particleCount(), 0u);
}

TEST_F(ParticlesTest, RadiusModeCirclesTheEmitter) {
  ParticleConfig c = config();
  c.emitterType = 1;
  // Equal radii keep the distance at 100 while the angle turns. The start spread is cleared so
  // that it cannot shift the centre of the circles.
  c.maxRadius = 100;
  c.minRadius = 100;
  c.sourcePositionVariance = {};
  c.rotatePerSecond = 90;
  ParticleSystem* p = scene->addChild(std::make_unique<ParticleSystem>(director(), c));
  p->setPosition(400, 500);
  frames(10, 0.1f);
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(renderer.calls.empty());
  for (const auto& call : renderer.calls)
    EXPECT_NEAR(std::hypot(call.dest.midX() - 400, call.dest.midY() - 500), 100, 0.1);
}

TEST_F(ParticlesTest, CreateReadsTheAssetAndAMissingOneGivesAnEmptyEffect) {
  // mkdtemp writes the final name over the X's, so it needs a string it can modify.
  std::string pattern = ::testing::TempDir() + "ninepiece-particles-XXXXXX";
  const std::string dir = mkdtemp(pattern.data());
  director().assets().setRoot(dir);
  // The stream is a temporary, closed and flushed at the end of this statement, before create
  // reads the file.
  std::ofstream(dir + "/bg.plist") << kSparkles;
  auto p = ParticleSystem::create(director(), "bg.plist");
  EXPECT_EQ(p->config().maxParticles, 50);

  auto missing = ParticleSystem::create(director(), "gone.plist");
  ASSERT_NE(missing, nullptr);
  // A missing description still yields an object, so it must bear updates while emitting nothing.
  missing->update(1);
  EXPECT_EQ(missing->particleCount(), 0u);
  int lines = 0;
  for (const auto& l : logLines) lines += l.find("gone.plist") != std::string::npos;
  // Exactly one line: the failure is reported, and the update does not report it again.
  EXPECT_EQ(lines, 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tk::test
