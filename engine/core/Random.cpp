// One seedable generator for the whole game, so a headless run with a seed repeats exactly.
#include "engine/core/Random.h"

namespace qf {

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(1);
    return gen;
}
// 24 random bits: exact in a float, and independent of the standard library's distributions.
uint32_t Bits24() {
    return static_cast<uint32_t>(Gen()() >> 40);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Gen().seed(seed);
}
std::mt19937_64& Random::Generator() {
    return Gen();
}

float Random::Value() {
    return static_cast<float>(Bits24()) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Gen()() % span));
}

}  // namespace qf
