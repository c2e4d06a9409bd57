#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Log.h"

namespace brisal::procedural {
namespace {

void Put(Image& image, int x, int y, std::uint8_t value) {
    std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
    p[0] = p[1] = p[2] = value;
    p[3] = 255;
}

// A small integer hash: the same noise on every run and every machine.
std::uint8_t Hash(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return std::uint8_t((h ^ (h >> 16)) & 0xff);
}

}  // namespace

bool IsKnown(std::string_view name) {
    return name == "checker" || name == "stripes" || name == "noise" || name == "soft";
}

namespace {

// A white disc whose opacity falls from the middle to nothing at the rim: a round glow for
// particles, so fire, sparks and smoke read as puffs rather than squares.
void MakeSoft(Image& image) {
    const float half = static_cast<float>(image.width) / 2.f;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float f = std::clamp(1.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            std::uint8_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(255.f * f * f * (3.f - 2.f * f)));
        }
    }
}

}  // namespace

Image Make(std::string_view name, int size) {
    size = std::clamp(size, 2, 1024);
    Image image{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4, 255)};
    if (!IsKnown(name)) {
        Log::Error("Unknown procedural texture '{}'; using white", name);
        return image;
    }
    if (name == "soft") {
        MakeSoft(image);
        return image;
    }
    const int half = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t v = 255;
            if (name == "checker")
                v = ((x < half) != (y < half)) ? 64 : 255;
            else if (name == "stripes")
                v = ((x * 4 / size) % 2) ? 64 : 255;
            else
                v = std::uint8_t(128 +
                                 Hash(x, y) / 2);  // noise: light grain that tints without darkening much
            Put(image, x, y, v);
        }
    }
    return image;
}

}  // namespace brisal::procedural
