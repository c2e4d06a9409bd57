#pragma once
// The kind of gun a gun level fires.

namespace brisal {

enum class SHIP_GUN_TYPE { GUNS = 0, LASERS = 1, PHOTONS = 2, NUM_GUN_TYPES = 3 };

}  // namespace brisal
