// Uniform random numbers, seedable so a headless run repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace qf {

class Random {
public:
    static void Seed(uint64_t seed);
    // A float in [a, b].
    static float Range(float a, float b);
    // An int in [a, b); a when b <= a.
    static int Range(int a, int b);
    // A float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace qf
