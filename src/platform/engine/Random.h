#pragma once
// Seedable random numbers. Integer ranges exclude the upper bound; float ranges include both.
//
// The numbers are the same on every standard library: the std distributions map a generator's
// output each in their own library's way (libc++ in the browser build, libstdc++ on the desktop),
// so a seed would lay another level in the page. The mappings are spelled out below, those of
// GCC's libstdc++, so desktop runs keep every number they had.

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

// What std::uniform_int_distribution<int>(lo, hi) draws from g in libstdc++: lo to hi inclusive.
int UniformInt(std::mt19937& g, int lo, int hi);
// What std::uniform_real_distribution<float>(lo, hi) draws from g in libstdc++: [lo, hi).
float UniformFloat(std::mt19937& g, float lo, float hi);

}  // namespace brisal
