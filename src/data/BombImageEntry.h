#pragma once
// A bomb kind's picture and name for the screens.

#include <string>

#include "data/PersistentData.h"

namespace brisal {

struct BombImageEntry {
    PersistentData::BOMB_TYPE _bombType = PersistentData::BOMB_TYPE::SINGLE;
    std::string _equippedSprite;  // sprite name
    std::string _bombName;
};

}  // namespace brisal
