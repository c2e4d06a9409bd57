#pragma once
// The legacy one-run modifier record ("mods", file target): reset and stored after every run.

#include <cstdint>
#include <string>

#include "data/PersistentData.h"

namespace brisal {

struct PersistentMods {
    PersistentData::BOMB_TYPE bombMod = PersistentData::BOMB_TYPE::SINGLE;
    PersistentData::MISSILE_TYPE missileMod = PersistentData::MISSILE_TYPE::STRAIGHT;
    PersistentData::GUNS_TYPE gunsMod = PersistentData::GUNS_TYPE::GUNS;
    std::int32_t equipedLevel = 0;
    FireFormationKind::FIRE_FORMATION formationMod = FireFormationKind::SINGLE;
    std::int32_t ammoModGuns = 0;
    std::int32_t ammoModMissile = 0;
    std::int32_t ammoModBomb = 0;
    std::int32_t sloMoDurationMod = 0;
    std::string description;

    // Every kind to its first member, every amount to 0, level 1, description "Nothing".
    void resetMods();
    // Kinds that exist, a level the gun lists have, amounts of at least 0; one log line each.
    // Returns the number of values changed.
    int Repair();
};

}  // namespace brisal
