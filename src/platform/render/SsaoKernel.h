#pragma once
// Sample offsets for screen-space ambient occlusion: points inside the unit hemisphere around +z,
// packed towards the centre so near occluders count most. Fixed seed: the same picture every run.

#include <vector>

#include "platform/engine/Math.h"

namespace brisal {

std::vector<Vec3> MakeSsaoKernel(int sampleCount);
// A 4 x 4 tile of random rotations (xy in 0..255, z 0) that turns the kernel per pixel.
std::vector<unsigned char> MakeSsaoNoise();

}  // namespace brisal
