#include "data/PersistentData.h"

namespace brisal {

bool PersistentData::IsBought(GUNS_TYPE weapon, int level) const {
    const std::array<bool, 3>* list = weapon == GUNS_TYPE::GUNS     ? &gunsAvailable
                                      : weapon == GUNS_TYPE::LASERS  ? &lasersAvailable
                                      : weapon == GUNS_TYPE::PHOTONS ? &photonsAvailable
                                                                     : nullptr;
    return list && level >= 0 && level < static_cast<int>(list->size()) && (*list)[size_t(level)];
}

void PersistentData::SetEquipedWeapon(GUNS_TYPE type, int level) {
    equipedGun = type;
    equipedLevel = level;
}

FireFormationKind::FIRE_FORMATION PersistentData::GetEquipedFormation() const {
    const int gun = static_cast<int>(equipedGun);
    return gun >= 0 && gun < 3 ? equipedFormation[size_t(gun)] : FireFormationKind::SINGLE;
}

}  // namespace brisal
