/*
 * Spends one airstrike from the active ship's stock and drops its missiles ahead of the ship.
 * OnStart copies the stock into totalBullets; OnAirstrike checks that copy, launches, then lowers
 * both the copy and the ship's data and asks for a save. From there each missile acts alone:
 * gravity is switched on at the drop, and its first contact leads to Explode, which deals the
 * damage, shows the blast and destroys the missile.
 */
#include "weapons/Airstrike.h"

#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Physics.h"
#include "shared/GameObjectManager.h"
#include "shared/TutorialState.h"
#include "ship/SlowMotion.h"
#include "weapons/WeaponHits.h"

namespace brisal {

void Airstrike::OnStart() {
    std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData();
    if (!ship) {
        totalBullets = 0;
        return;
    }
    // The tutorial teaches the airstrike with one on the house.
    if (TutorialState::IsRunning() && ship->GetAirstrikeQuantity() <= 0) {
        ship->IncrementAirstrikeQuantity();
        if (ship->GetAirstrikeQuantity() <= 0) Log::Error("Failed to increment airstrikes!");
    }
    // Read after the tutorial's gift, so that one is counted. Presses test this copy and not the
    // ship's data, which is why OnAirstrike has to lower both.
    totalBullets = ship->GetAirstrikeQuantity();
}

bool Airstrike::OnAirstrike() {
    if (totalBullets <= 0) return false;
    launchAirstrike();
    --totalBullets;
    if (std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData()) {
        ship->DecrementAirstrikeQuantity();
        SaveDataManager::RequestSave();
    }
    return true;
}

void Airstrike::launchAirstrike() {
    launchMissiles(TargetPoint());
    ++_launches;
    // Ends the slow motion in which the button was pressed, so the missiles fall at normal pace.
    if (SlowMotion* slow = SlowMotion::instance()) slow->endSlowMotion();
}

void Airstrike::launchMissiles(const Vec3& targetPos) {
    if (!missileTemplate) {
        Log::Error("Airstrike on {}: no missile template", name());
        return;
    }
    Object* holder = FindObject("Bullets");
    for (int i = 0; i < totalMissiles; ++i) {
        // Nose down, so the missile looks like it falls on the point.
        Object* o = GameObjectManager::Instantiate(missileTemplate, Vec3(0.f),
                                                   LookRotation(Vec3(0, -1, 0), Vec3(0, 0, 1)),
                                                   holder ? &holder->transform() : nullptr);
        if (!o) continue;
        // With the ship at (2, 5, 30) the target point is (2, 5, 38), so missiles start at height
        // 15, with x from 0.5 to 3.5 and z from 37.8 to 38.2.
        o->transform().SetPosition(targetPos + Vec3(Random::Range(-kSpreadX, kSpreadX), kDropHeight,
                                                    Random::Range(-kSpreadZ, kSpreadZ)));
        if (Rigidbody* body = o->GetComponent<Rigidbody>()) body->SetUseGravity(true);
    }
}

void AirstrikeMissile::OnStart() {
    Destroy(&object(), kLifetimeSeconds);
}

void AirstrikeMissile::OnContact(const Collision& /*collision*/) {
    Explode();
}

void AirstrikeMissile::Explode() {
    // One missile can touch several things before it is gone. The flag is set ahead of the damage,
    // so the splash is dealt once.
    if (_exploded) return;
    _exploded = true;
    const Vec3 at = transform().position();
    for (Collider* c : Physics().OverlapSphere(at, splashRadius))
        WeaponHits::Damage(c->object(), splashDamage, "missile_airstrike");
    if (explosionTemplate) {
        if (Object* fx = GameObjectManager::Instantiate(explosionTemplate, at, Quat(1, 0, 0, 0)))
            GameObjectManager::Destroy(fx, kBlastSeconds);
    }
    Destroy(&object());
}

void RegisterAirstrikeFields() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<Airstrike>("Airstrike")
        .Field("missileTemplate", &Airstrike::missileTemplate)
        .Field("totalMissiles", &Airstrike::totalMissiles);
    // The count of airstrikes left is no field here, because OnStart fills it from the ship.
    r.Component<AirstrikeMissile>("AirstrikeMissile")
        .Field("explosionTemplate", &AirstrikeMissile::explosionTemplate)
        .Field("splashDamage", &AirstrikeMissile::splashDamage)
        .Field("splashRadius", &AirstrikeMissile::splashRadius);
}

}  // namespace brisal
