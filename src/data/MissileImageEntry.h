#pragma once
// A missile kind's picture and name for the screens.

#include <string>

#include "data/PersistentData.h"

namespace brisal {

struct MissileImageEntry {
    PersistentData::MISSILE_TYPE _missileType = PersistentData::MISSILE_TYPE::STRAIGHT;
    std::string _equippedSprite;  // sprite name
    std::string _missileName;
};

}  // namespace brisal
