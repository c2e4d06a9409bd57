/*
 * Reads single pixels of a picture and saves it as a PNG; both check Empty() first, so neither
 * indexes a buffer too short for its width and height.
 */
#include "platform/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/engine/Log.h"

namespace brisal {

std::uint32_t Image::PixelRgba(int x, int y) const {
    if (Empty() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Widening y first keeps the index out of int range limits: at width 4, pixel (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool Image::SavePng(const std::string& path) const {
    if (Empty()) {
        Log::Error("Screenshot '{}' not written: there is no picture", path);
        return false;
    }
    // Our rows run bottom to top; start at the last row and step backwards.
    const int stride = width * 4;
    // With width 2 and height 3 the stride is 8, so writing starts at byte 16 and goes on to 8 and
    // 0.
    const std::uint8_t* topRow = rgba.data() + std::size_t(height - 1) * stride;
    if (!stbi_write_png(path.c_str(), width, height, 4, topRow, -stride)) {
        Log::Error("Screenshot '{}' could not be written", path);
        return false;
    }
    Log::Info("Screenshot written to '{}' ({}x{})", path, width, height);
    return true;
}

}  // namespace brisal
