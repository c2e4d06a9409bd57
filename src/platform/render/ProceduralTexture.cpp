/*
 * Fills an RGBA image pixel by pixel with an opaque grey pattern chosen by name; the result
 * depends on the name and size alone.
 */
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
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

// Keep in step with the branches in Make: the last one there is a plain else, so a name added only
// here would come out as noise.
bool IsKnown(std::string_view name) { return name == "checker" || name == "stripes" || name == "noise"; }

Image Make(std::string_view name, int size) {
    size = std::clamp(size, 2, 1024);
    Image image{size, size, std::vector<std::uint8_t>(std::size_t(size) * size * 4, 255)};
    if (!IsKnown(name)) {
        Log::Error("Unknown procedural texture '{}'; using white", name);
        return image;
    }
    const int half = size / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t v = 255;
            // At size 64, checker gives 255 at (0, 0) and 64 at (32, 0); stripes are 16 pixels
            // wide, the first dark one at x = 16 to 31; noise stays within 128 to 255, since 255 /
            // 2 is 127.
            if (name == "checker") v = ((x < half) != (y < half)) ? 64 : 255;
            else if (name == "stripes") v = ((x * 4 / size) % 2) ? 64 : 255;
            else v = std::uint8_t(128 + Hash(x, y) / 2);  // noise: light grain that tints without darkening much
            Put(image, x, y, v);
        }
    }
    return image;
}

}  // namespace brisal::procedural
