#pragma once
// Reading a rendered picture back in tests: one pixel's colour, placed as a fraction of the
// picture's width and of its height from the top (pictures are stored bottom row first).

#include <cstdint>

#include "platform/render/Image.h"

namespace brisal::testing {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const Image& img, float fx, float fyFromTop) {
    const int x = static_cast<int>(fx * img.width), y = static_cast<int>(fyFromTop * img.height);
    const std::uint32_t p = img.PixelRgba(x, img.height - 1 - y);
    return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)};
}

}  // namespace brisal::testing
