/*
 * Switches the beam's collider and its drawing together, with _shooting as the shared state that
 * also decides whether a contact hurts the ship.
 */
#include "hazards/ZapperPair.h"

#include "hazards/HazardContact.h"
#include "hazards/ZappersBeamScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "ship/Player.h"
#include "ship/PlayerDamageComponent.h"

namespace brisal {

void ZapperPair::OnCreate() {
    PlayerDamageComponent::MarkAsHazard(object());
}

void ZapperPair::FindParts() {
    if (!laserCollider) laserCollider = Ref<BoxCollider>(GetComponent<BoxCollider>());
    if (!_beam) _beam = Ref<ZappersBeamScript>(GetComponentInChildren<ZappersBeamScript>(true));
}

void ZapperPair::OnStart() {
    FindParts();
    // Shooting may have been enabled before this runs, and that must not be undone; otherwise the
    // pair starts dark with its collider off. For the same reason the enable and disable methods
    // look up the parts themselves.
    if (!_shooting) disableShoot();
}

void ZapperPair::enableShoot() {
    FindParts();
    _shooting = true;
    if (BoxCollider* c = laserCollider.Get()) c->SetEnabled(true);
    if (ZappersBeamScript* b = _beam.Get())
        b->ShootBeamInDir(Vec3(0, 0, -kBeamHalfLength), Vec3(0, 0, kBeamHalfLength), transform());
}

void ZapperPair::disableShoot() {
    FindParts();
    _shooting = false;
    if (BoxCollider* c = laserCollider.Get()) c->SetEnabled(false);
    if (ZappersBeamScript* b = _beam.Get()) b->DestroyBeam();
}

void ZapperPair::OnContact(const Collision& collision) {
    if (!_shooting) return;
    if (Player* ship = ShipBehind(collision.object)) ship->OnDamage(damage, "Zapper");
}

}  // namespace brisal
