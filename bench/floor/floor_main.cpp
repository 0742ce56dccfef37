// The floor as a native program: ninepiece-floor-native [SECONDS] (default 5).
#include <cstdlib>

#include "floor.h"

int main(int argc, char** argv) { return runFloor(argc > 1 ? std::atof(argv[1]) : 5); }
