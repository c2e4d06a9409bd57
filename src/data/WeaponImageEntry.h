#pragma once
// A gun's picture and name for the screens, per gun kind and 1-based level.

#include <cstdint>
#include <string>

#include "data/PersistentData.h"

namespace brisal {

struct WeaponImageEntry {
    PersistentData::GUNS_TYPE _weaponType = PersistentData::GUNS_TYPE::GUNS;
    std::int32_t _weaponLevel = 1;
    std::string _equippedSprite;  // sprite name
    std::string _weaponName;
};

}  // namespace brisal
