#pragma once
// Lengths of the per-ship bomb and missile arrays (one slot per bomb or missile kind).

namespace brisal {

struct ShipDataConstants {
    static constexpr int NUM_BOMB_TYPES = 3;
    static constexpr int NUM_MISSILE_TYPES = 3;
};

}  // namespace brisal
