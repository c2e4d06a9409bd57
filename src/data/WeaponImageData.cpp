/*
 * Finds weapon sprites and names by walking small tables in order. Each public getter calls the
 * finder for its weapon kind and copies one string from the entry; when nothing matches, the
 * finder warns and returns null, which the getter turns into an empty string.
 */
#include "data/WeaponImageData.h"

#include "platform/engine/Log.h"

namespace brisal {

const WeaponImageEntry* WeaponImageData::FindGun(PersistentData::GUNS_TYPE type, int level) const {
    // Callers count levels from 0 and the table from 1, so level 0 matches an entry whose
    // _weaponLevel is 1. The warning below prints the caller's 0-based level.
    for (const auto& e : _weaponImages)
        if (e._weaponType == type && e._weaponLevel == level + 1) return &e;
    Log::Warning("WeaponImageData: no picture for gun type {} level {}", static_cast<int>(type), level);
    return nullptr;
}

const BombImageEntry* WeaponImageData::FindBomb(PersistentData::BOMB_TYPE type) const {
    // Bombs have no level, so the kind alone decides, and the first of several entries for one
    // kind wins.
    for (const auto& e : _bombImages)
        if (e._bombType == type) return &e;
    Log::Warning("WeaponImageData: no picture for bomb type {}", static_cast<int>(type));
    return nullptr;
}

const MissileImageEntry* WeaponImageData::FindMissile(PersistentData::MISSILE_TYPE type) const {
    for (const auto& e : _missileImages)
        if (e._missileType == type) return &e;
    Log::Warning("WeaponImageData: no picture for missile type {}", static_cast<int>(type));
    return nullptr;
}

std::string WeaponImageData::GetImageForGun(PersistentData::GUNS_TYPE type, int level) const {
    const auto* e = FindGun(type, level);
    return e ? e->_equippedSprite : std::string();
}
std::string WeaponImageData::GetNameForGun(PersistentData::GUNS_TYPE type, int level) const {
    const auto* e = FindGun(type, level);
    return e ? e->_weaponName : std::string();
}
std::string WeaponImageData::GetImageForBomb(PersistentData::BOMB_TYPE type) const {
    const auto* e = FindBomb(type);
    return e ? e->_equippedSprite : std::string();
}
std::string WeaponImageData::GetNameForBomb(PersistentData::BOMB_TYPE type) const {
    const auto* e = FindBomb(type);
    return e ? e->_bombName : std::string();
}
std::string WeaponImageData::GetImageForMissile(PersistentData::MISSILE_TYPE type) const {
    const auto* e = FindMissile(type);
    return e ? e->_equippedSprite : std::string();
}
// Image and name are looked up separately, so asking for both of an absent kind warns twice.
std::string WeaponImageData::GetNameForMissile(PersistentData::MISSILE_TYPE type) const {
    const auto* e = FindMissile(type);
    return e ? e->_missileName : std::string();
}

}  // namespace brisal
