#pragma once
// The few textures the game's materials use, generated from a name instead of read from image
// files: "checker", "stripes", "noise", and "soft" (a round glow for particles). Built on the CPU so the GPU
// gets exactly these pixels.

#include <string_view>

#include "platform/render/Image.h"

namespace brisal::procedural {

bool IsKnown(std::string_view name);
// The named texture, size x size; an unknown name logs an error and gives plain white.
Image Make(std::string_view name, int size = 64);

}  // namespace brisal::procedural
