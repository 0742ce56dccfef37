// storm SEED COUNT [--tablet] [--log]: one storm run; prints what it reached, or the broken
// invariant with the seed, the event number and the last events (exit status 1).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "StormDriver.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SEED COUNT [--tablet] [--log]\n", argv[0]);
    return 2;
  }
  reliability::StormOptions options;
  options.seed = std::strtoull(argv[1], nullptr, 10);
  options.events = std::strtoull(argv[2], nullptr, 10);
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tablet") == 0) options.frame = {384, 512};
    if (std::strcmp(argv[i], "--log") == 0) options.echoLog = true;
  }
  const reliability::StormResult result = reliability::runStorm(options);
  std::printf("%s\n", result.summary().c_str());
  if (!result.ok()) {
    std::printf("%s", result.failure.c_str());
    return 1;
  }
  return 0;
}
