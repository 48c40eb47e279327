#pragma once

// The game's one shared random generator: a 32-bit Mersenne Twister. The platform seeds it
// at start; tests seed it to make a run repeatable. Particles own a separate generator, so
// the game's draws do not depend on what is on screen.

#include <cstdint>
#include <random>

namespace engine {

void seedRandom(uint32_t seed);

// Uniform integer in [min, max], both inclusive. max < min gives min. A seed gives the same
// draws on every platform and standard library.
int random(int min, int max);

} // namespace engine
