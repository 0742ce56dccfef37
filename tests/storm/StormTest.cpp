// The storm in ./check: three seeds of 20,000 events each, every invariant after every frame.
// scripts/storm runs any seed and count.
#include <gtest/gtest.h>

#include "StormDriver.h"

namespace {

class Storm : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Storm, EveryInvariantHoldsAfterEveryFrame) {
  reliability::StormOptions options;
  options.seed = GetParam();
  options.events = 20000;
  const reliability::StormResult result = reliability::runStorm(options);
  ASSERT_TRUE(result.ok()) << result.failure;
  std::printf("%s\n", result.summary().c_str());
  // The storm must reach the depths of the game, not only tap around the title screen.
  EXPECT_GT(result.playScenes, 10u);
  EXPECT_GT(result.piecesPlaced, 50u);
  EXPECT_GT(result.levelsCompleted, 0u);
  EXPECT_GT(result.controlTaps, 100u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Storm, ::testing::Values(1u, 2u, 3u));

}  // namespace
