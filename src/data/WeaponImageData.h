#pragma once
// The weapon pictures and names the screens show (design data asset "GameData/WeaponImageData").
// A kind or level the table lacks answers "" after a warning.

#include <string>
#include <vector>

#include "data/BombImageEntry.h"
#include "data/MissileImageEntry.h"
#include "data/WeaponImageEntry.h"

namespace brisal {

struct WeaponImageData {
    std::vector<WeaponImageEntry> _weaponImages;
    std::vector<BombImageEntry> _bombImages;
    std::vector<MissileImageEntry> _missileImages;

    // level is 0-based; the table's levels are 1-based.
    std::string GetImageForGun(PersistentData::GUNS_TYPE type, int level) const;
    std::string GetNameForGun(PersistentData::GUNS_TYPE type, int level) const;
    std::string GetImageForBomb(PersistentData::BOMB_TYPE type) const;
    std::string GetNameForBomb(PersistentData::BOMB_TYPE type) const;
    std::string GetImageForMissile(PersistentData::MISSILE_TYPE type) const;
    std::string GetNameForMissile(PersistentData::MISSILE_TYPE type) const;

private:
    const WeaponImageEntry* FindGun(PersistentData::GUNS_TYPE type, int level) const;
    const BombImageEntry* FindBomb(PersistentData::BOMB_TYPE type) const;
    const MissileImageEntry* FindMissile(PersistentData::MISSILE_TYPE type) const;
};

}  // namespace brisal
