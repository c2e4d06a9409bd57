/*
 * Draws points by rejection sampling into a list of 1 to 64 offsets, and fills a 64-byte RGBA
 * tile. Each function seeds its own local generator, so neither depends on call order.
 */
#include "platform/render/SsaoKernel.h"

#include <algorithm>
#include <random>

#include "platform/engine/Random.h"

namespace brisal {

std::vector<Vec3> MakeSsaoKernel(int sampleCount) {
    sampleCount = std::clamp(sampleCount, 1, 64);
    std::mt19937 random(1234u);
    auto unit = [](std::mt19937& g) { return UniformFloat(g, 0.f, 1.f); };
    std::vector<Vec3> kernel;
    kernel.reserve(std::size_t(sampleCount));
    while (int(kernel.size()) < sampleCount) {
        Vec3 v(unit(random) * 2.f - 1.f, unit(random) * 2.f - 1.f, unit(random));
        const float length = glm::length(v);
        if (length < 0.05f || length > 1.f || v.z < 0.1f * length) continue;  // keep off the surface
        const float t = float(kernel.size()) / float(sampleCount);
        // Grows with the square of the share already made: with 64 samples, index 32 has t = 0.5
        // and a scale of 0.325. The floor of 0.05 below keeps an offset from shrinking onto the
        // centre.
        const float scale = 0.1f + 0.9f * t * t;
        kernel.push_back(v / length * std::max(unit(random) * scale, 0.05f));
    }
    return kernel;
}

std::vector<unsigned char> MakeSsaoNoise() {
    std::mt19937 random(4321u);
    auto byte = [](std::mt19937& g) { return UniformInt(g, 0, 255); };
    std::vector<unsigned char> noise(16 * 4);
    for (int i = 0; i < 16; ++i) {
        noise[i * 4 + 0] = static_cast<unsigned char>(byte(random));
        noise[i * 4 + 1] = static_cast<unsigned char>(byte(random));
        noise[i * 4 + 2] = 0;
        noise[i * 4 + 3] = 255;
    }
    return noise;
}

}  // namespace brisal
