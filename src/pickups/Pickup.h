#pragma once
// A collectable in the level, on every pickup template (tagged "Pickup"): coins, gems, ammunition
// and the weapon, formation, missile and bomb upgrades. The ship takes it by flying its hull into
// it (PlayerPickup). When it is enabled it checks itself against the ship and, when it would be no
// improvement and the player cannot see it yet, trades itself for a useful one. The static
// helpers classify a kind: which weapon, formation, missile or bomb it gives, and for how long.

#include <optional>
#include <string>
#include <string_view>

#include "data/PersistentData.h"
#include "data/ShipGunType.h"
#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "shared/PickupKind.h"

namespace brisal {

class Rigidbody;

class Pickup : public Component, public PickupKind {
public:
    static constexpr int kCount = Invalid + 1;
    // Seconds a collection effect lives before it goes back to the pool.
    static constexpr float kCollectVFXSeconds = 3.f;

    PICKUPS pickupType = Invalid;
    TemplateRef _onCollectVFXTemplate;
    std::string Origin;  // who released it: the enemy's name for drops, empty for scenery

    Rigidbody* RigidBody() const;

    // Shows the collection effect where the pickup is (from the pool, back after 3 seconds).
    void TriggerCollectionVFX();

    void OnCreate() override;
    void OnEnable() override;

    // Classification of a kind. Values outside the table count as Invalid.
    static bool PickUpIsGun(PICKUPS p) { return p >= Gun_LVL1 && p <= Gun_LVL3; }
    static bool PickUpIsLaser(PICKUPS p) { return p >= Laser_LVL1 && p <= Laser_LVL3; }
    static bool PickUpIsPhoton(PICKUPS p) { return p >= Photon_LVL1 && p <= Photon_LVL3; }
    static bool PickupIsWeapon(PICKUPS p) { return p >= Gun_LVL1 && p <= Photon_LVL3; }
    static SHIP_GUN_TYPE PickupGunType(PICKUPS p);
    static bool PickupIsMissleUpgrade(PICKUPS p) { return p >= MissileStraight && p <= MissileDouble; }
    static PersistentData::MISSILE_TYPE PickupMissileType(PICKUPS p);
    static bool PickupIsBombUpgrade(PICKUPS p) { return p >= BombSingle && p <= BombScatter; }
    static PersistentData::BOMB_TYPE PickupBombType(PICKUPS p);
    // 0 to 2 for a weapon; 0 after an error for anything else.
    static int PickupWeaponLevel(PICKUPS p);
    static bool PickupIsFormation(PICKUPS p) {
        return p == TwinShot || p == Threeway || p == Fiveway || p == Behind;
    }
    static bool PickupIsTemporary(PICKUPS p) {
        return p == TwinShot || p == Threeway || (p >= Gun_LVL1 && p <= Behind);
    }
    static bool TemporaryPickupIsTimeLimited(PICKUPS p) { return p == TwinShot || p == Threeway; }
    static PickupGenericType GetPickupGenericType(PICKUPS p);
    // The member name ("Laser_LVL2"); "Invalid" for anything outside the table.
    static std::string_view Name(PICKUPS p);
    static std::string_view Name(PickupGenericType t);
    // A number from outside (content, a saved record) as a kind; Invalid when it is none.
    static PICKUPS FromInt(int value);
    // The kind a template's own Pickup component carries; nothing when its root has none.
    static std::optional<PICKUPS> TemplatePickupType(const TemplateRef& templ);

private:
    void ValidateForPlayer();
    bool AlreadyInView() const;
    Routine SwapForAlternative(PICKUPS alternative);
};

void RegisterPickupType();

}  // namespace brisal
