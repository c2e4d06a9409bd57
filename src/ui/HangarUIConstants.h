#pragma once
// Picture indices shared by the hangar's weapon-type selectors and formation pictures.

#include <array>

namespace brisal::HangarUIConstants {

inline constexpr int IMAGE_NOT_SELECTED = 0;
inline constexpr int IMAGE_SELECTED = 1;
inline constexpr int IMAGE_DISABLED = 2;
inline constexpr int NUM_FORMATIONS = 4;
// Single, twin, three-way and five-way, in the order of the formation pictures.
inline constexpr std::array<int, NUM_FORMATIONS> FORMATION_INDICES = {0, 2, 3, 4};

// The picture of a formation: its place in FORMATION_INDICES, 0 for one not listed.
inline int FormationPicture(int formation) {
    for (int i = 0; i < NUM_FORMATIONS; ++i)
        if (FORMATION_INDICES[size_t(i)] == formation) return i;
    return 0;
}

}  // namespace brisal::HangarUIConstants
