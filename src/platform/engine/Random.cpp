#include "platform/engine/Random.h"

namespace brisal {
namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(12345u);
    return gen;
}
}  // namespace

void Random::Seed(std::uint32_t seed) {
    Gen().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Gen());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution is half-open; nextafter makes the upper bound reachable.
    return std::uniform_real_distribution<float>(minInclusive,
                                                 std::nextafter(maxInclusive, maxInclusive + 1.f))(Gen());
}

float Random::Value() {
    return Range(0.f, 1.f);
}

std::mt19937& Random::Generator() {
    return Gen();
}

}  // namespace brisal
