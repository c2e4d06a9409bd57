#pragma once
// Seedable random numbers. Integer ranges exclude the upper bound; float ranges include both.

#include <cstdint>
#include <random>

namespace brisal {

class Random {
public:
    static void Seed(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static std::mt19937& Generator();
};

}  // namespace brisal
