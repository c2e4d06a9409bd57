/*
 * Moves RGBA pictures between memory and PNG files, and looks up single pixels. Rows in memory run
 * bottom to top while a PNG's run top to bottom, so saving and loading each reverse the row order,
 * and a picture saved and loaded again keeps its orientation. File failures are logged and come
 * back as false or an empty picture.
 */
#include "platform/render/Image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cstring>

#include "platform/engine/Log.h"

namespace brisal {

std::uint32_t Image::PixelRgba(int x, int y) const {
    if (Empty() || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Row y starts y * width pixels in: in a picture 4 wide, (1, 2) is pixel 9, at byte 36.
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
    const std::uint8_t* topRow = rgba.data() + std::size_t(height - 1) * stride;
    if (!stbi_write_png(path.c_str(), width, height, 4, topRow, -stride)) {
        Log::Error("Screenshot '{}' could not be written", path);
        return false;
    }
    Log::Info("Screenshot written to '{}' ({}x{})", path, width, height);
    return true;
}

Image Image::LoadPng(const std::string& path) {
    Image image;
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
        Log::Error("Image '{}' could not be read: {}", path, stbi_failure_reason());
        return image;
    }
    // The size is checked before decoding, so a damaged header cannot ask for gigabytes.
    if (w <= 0 || h <= 0 || w > kMaxLoadSide || h > kMaxLoadSide) {
        Log::Error("Image '{}' is {}x{}: more than {} pixels a side; not read", path, w, h, kMaxLoadSide);
        return image;
    }
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error("Image '{}' could not be decoded: {}", path, stbi_failure_reason());
        return image;
    }
    // Filled in only once decoding has worked, so the early returns above hand back an empty
    // picture.
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w) * h * 4);
    // The file's rows run top to bottom, ours bottom to top.
    const std::size_t stride = std::size_t(w) * 4;
    // With h = 3, file row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.rgba.data() + std::size_t(h - 1 - y) * stride, pixels + std::size_t(y) * stride,
                    stride);
    stbi_image_free(pixels);
    return image;
}

}  // namespace brisal
