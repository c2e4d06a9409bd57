#pragma once
// An RGBA8 picture in memory: what the renderer reads back from a frame, what procedural
// textures are built as and what a PNG of the assets (the window's icon) is read into.

#include <cstdint>
#include <string>
#include <vector>

namespace brisal {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows bottom to top, as GL reads and uploads them

    bool Empty() const { return width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4; }
    // One pixel packed as 0xRRGGBBAA; (0, 0) is the bottom-left. Outside the picture: 0.
    std::uint32_t PixelRgba(int x, int y) const;
    // Writes a PNG (top row first, as image viewers expect). False after a log error.
    bool SavePng(const std::string& path) const;
    // Reads a PNG of at most kMaxLoadSide pixels a side. A file that is missing, not a PNG or too
    // large gives an empty picture after a log error.
    static Image LoadPng(const std::string& path);
    static constexpr int kMaxLoadSide = 4096;
};

}  // namespace brisal
