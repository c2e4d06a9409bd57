#pragma once
// The kinds of pickup. The saved game (the rewarded-advert boost) and the ship catalogue name them
// below the pickups folder; `Pickup` carries them, so `Pickup::Coin` and `PickupKind::Coin` agree.
// The kinds are stored as int: content and saves may hold any number, and a number read into the
// field must be a value of the type until its check replaces it.

#include "platform/engine/EnumRange.h"

namespace brisal {

struct PickupKind {
    enum PICKUPS : int {
        TwinShot = 0,
        Threeway = 1,
        Gem = 2,
        Ammo = 3,
        Coin = 4,
        MissileAmmo = 5,
        BombAmmo = 6,
        Gun_LVL1 = 7,
        Gun_LVL2 = 8,
        Gun_LVL3 = 9,
        Laser_LVL1 = 10,
        Laser_LVL2 = 11,
        Laser_LVL3 = 12,
        Photon_LVL1 = 13,
        Photon_LVL2 = 14,
        Photon_LVL3 = 15,
        BombSingle = 16,
        BombRadial = 17,
        BombScatter = 18,
        MissileStraight = 19,
        MissileHeat = 20,
        MissileDouble = 21,
        Fiveway = 22,
        Behind = 23,
        Invalid = 24
    };
    enum PickupGenericType : int { Weapon = 0, Formation = 1, Missle = 2, Bomb = 3, Other = 4 };
};

template <>
struct EnumRange<PickupKind::PICKUPS> {
    static constexpr auto first = PickupKind::TwinShot, last = PickupKind::Invalid,
                          fallback = PickupKind::Invalid;
};

}  // namespace brisal
