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

// Not std::uniform_int_distribution: how it turns the generator's words into a number is each
// standard library's own, so the tablet's (LLVM's libc++) would draw other numbers from the
// same seed than the desktop's (GNU libstdc++), and a seeded run seen on one could not be
// replayed on the other. This is the multiply-and-reject method (Lemire's) that libstdc++ uses
// for a 32-bit generator, written out, so the desktop keeps the draws it always had and every
// platform makes the same ones.
int random(int min, int max) {
    if (max <= min)
        return min;
    std::mt19937& generator = sharedRandomGenerator();
    const uint32_t span = uint32_t(int64_t(max) - int64_t(min));
    if (span == UINT32_MAX)
        return int(int64_t(min) + int64_t(generator()));
    const uint32_t count = span + 1;
    uint64_t product = uint64_t(generator()) * count;
    if (uint32_t(product) < count) {
        // The low words below 2^32 mod count would make some numbers likelier than others.
        const uint32_t threshold = uint32_t(-count) % count;
        while (uint32_t(product) < threshold)
            product = uint64_t(generator()) * count;
    }
    return int(int64_t(min) + int64_t(product >> 32));
}

} // namespace engine
