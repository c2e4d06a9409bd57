#include "platform/engine/Random.h"

#include <cmath>

namespace brisal {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(12345u);
    return gen;
}

// Lemire's nearly divisionless reduction of a 32-bit draw to [0, range), range > 0, as libstdc++
// does it for a generator of exactly 32 bits.
std::uint32_t Below(std::mt19937& g, std::uint32_t range) {
    std::uint64_t product = std::uint64_t(std::uint32_t(g())) * range;
    auto low = std::uint32_t(product);
    if (low < range) {
        const std::uint32_t threshold = std::uint32_t(-range) % range;
        while (low < threshold) {
            product = std::uint64_t(std::uint32_t(g())) * range;
            low = std::uint32_t(product);
        }
    }
    return std::uint32_t(product >> 32);
}

}  // namespace

int UniformInt(std::mt19937& g, int lo, int hi) {
    const std::uint32_t span = std::uint32_t(hi) - std::uint32_t(lo);
    const std::uint32_t drawn = span == 0xffffffffu ? std::uint32_t(g()) : Below(g, span + 1);
    return int(drawn + std::uint32_t(lo));
}

float UniformFloat(std::mt19937& g, float lo, float hi) {
    // generate_canonical<float, 24>: one 32-bit draw over 2^32, kept below 1.
    float canonical = float(std::uint32_t(g())) / 4294967296.f;
    if (canonical >= 1.f) canonical = std::nextafter(1.f, 0.f);
    return canonical * (hi - lo) + lo;
}

void Random::Seed(std::uint32_t seed) {
    Gen().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return UniformInt(Gen(), minInclusive, maxExclusive - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // The draw is half-open; nextafter makes the upper bound reachable.
    return UniformFloat(Gen(), minInclusive, std::nextafter(maxInclusive, maxInclusive + 1.f));
}

float Random::Value() {
    return Range(0.f, 1.f);
}

std::mt19937& Random::Generator() {
    return Gen();
}

}  // namespace brisal
