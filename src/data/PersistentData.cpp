/*
 * Repairs a stored ship record and answers questions about its weapons. Repair passes the numbers
 * and kinds through one StoredRange, which gathers the count of changes, while the lookups check
 * their own indexes and so also cope with a record that was not repaired. The object is only
 * changed in memory here; nothing is stored.
 */
#include "data/PersistentData.h"

#include "data/StoredRange.h"

namespace brisal {

// The flags and shipName are not touched, as they have no range to leave.
int PersistentData::Repair(const std::string& record) {
    StoredRange range(record);
    // The lower limit is -1 rather than 0 because -1 marks a ship owned from the start.
    range.AtLeast(purchasePrice, -1, "purchasePrice");
    // Pairs hold pointers, so the loop changes the members themselves. The first entry spells out
    // std::pair to give the list its element type; whichever entry comes first must do so. The
    // floats cannot join this list of integer pointers.
    for (auto [value, name] : {std::pair{&maxShield, "maxShield"},
                               {&maxSloMo, "maxSloMo"},
                               {&maxFirerate, "maxFirerate"},
                               {&maxAmmoCapacity, "maxAmmoCapacity"},
                               {&maxBombCapacity, "maxBombCapacity"},
                               {&maxMissileCapacity, "maxMissileCapacity"},
                               {&totalAmmo, "totalAmmo"},
                               {&shieldDurability, "shieldDurability"},
                               {&gunsCapacity, "gunsCapacity"},
                               {&missileCapacity, "missileCapacity"},
                               {&bombCapacity, "bombCapacity"}})
        range.AtLeast(*value, 0, name);
    // Zero is not allowed for these two, unlike the amounts above. The values 3 and 1 equal the
    // member initializers.
    range.Positive(sloMoDuration, 3.f, "sloMoDuration");
    range.Positive(gunsFirerate, 1.f, "gunsFirerate");
    for (auto& formation : fireFormations) range.Kind(formation, FireFormationKind::MAX, "fireFormations");
    for (auto& formation : equipedFormation)
        range.Kind(formation, FireFormationKind::MAX, "equipedFormation");
    range.Kind(equipedMissileType, MISSILE_TYPE::MAX, "equipedMissileType");
    range.Kind(equipedBombType, BOMB_TYPE::MAX, "equipedBombType");
    range.Kind(equipedGun, GUNS_TYPE::MAX, "equipedGun");
    for (auto& n : missileInventory) range.AtLeast(n, 0, "missileInventory");
    for (auto& n : bombsInventory) range.AtLeast(n, 0, "bombsInventory");
    // The size of gunsAvailable is 3, the same as the laser and photon lists, so one limit fits
    // whichever gun is equipped.
    range.Index(equipedLevel, gunsAvailable.size(), "equipedLevel");
    return range.Changed();
}

// A kind without a list, such as MAX, gives null and thus false. The level is tested before the
// cast to size_t, since -1 would turn into a huge index. In a new record LASERS at level 0 is
// bought, PHOTONS at level 0 is not.
bool PersistentData::IsBought(GUNS_TYPE weapon, int level) const {
    const std::array<bool, 3>* list = weapon == GUNS_TYPE::GUNS      ? &gunsAvailable
                                      : weapon == GUNS_TYPE::LASERS  ? &lasersAvailable
                                      : weapon == GUNS_TYPE::PHOTONS ? &photonsAvailable
                                                                     : nullptr;
    return list && level >= 0 && level < static_cast<int>(list->size()) && (*list)[size_t(level)];
}

// Kind and level change together because IsEquiped compares both.
void PersistentData::SetEquipedWeapon(GUNS_TYPE type, int level) {
    equipedGun = type;
    equipedLevel = level;
}

// Formations are kept per gun kind: PHOTONS is 2 and reads equipedFormation[2], while MAX, being
// 3, falls back to SINGLE.
FireFormationKind::FIRE_FORMATION PersistentData::GetEquipedFormation() const {
    const int gun = static_cast<int>(equipedGun);
    return gun >= 0 && gun < 3 ? equipedFormation[size_t(gun)] : FireFormationKind::SINGLE;
}

}  // namespace brisal
