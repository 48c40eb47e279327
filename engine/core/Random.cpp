/*
 * Draws integers from one process-wide generator, which runs from the standard default seed until
 * seedRandom restarts it.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::mt19937& sharedRandomGenerator() {
    static std::mt19937 generator{std::mt19937::default_seed};
    return generator;
}
} // namespace

void seedRandom(uint32_t seed) {
    sharedRandomGenerator().seed(seed);
}

int random(int min, int max) {
    // A single-value range returns without advancing the generator.
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> distribution(min, max);
    return distribution(sharedRandomGenerator());
}

} // namespace engine
