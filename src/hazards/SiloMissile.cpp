/*
 * Flies the missile with two tweens in turn, a climb begun in OnStart and a dive begun by the
 * delayed fallDown, while OnUpdate turns it to face its motion. Contact with the ship and the end
 * of the dive both lead to Explode, which acts once.
 */
#include "hazards/SiloMissile.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "hazards/HazardContact.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collision.h"
#include "ship/Player.h"
#include "ship/PlayerDamageComponent.h"

namespace brisal {

Vec3 SiloMissile::ClimbPoint(const Vec3& m, const Vec3& ship) {
    // From (0, 0, 0) with the ship at (0, 4, 20), the climb ends at (0, 7, 10).
    return m + 0.5f * (ship - m) + Vec3(0, kClimbHeight, 0);
}

void SiloMissile::OnCreate() {
    PlayerDamageComponent::MarkAsHazard(object());
}

void SiloMissile::OnStart() {
    const Vec3 here = transform().position();
    oldPos = here;
    player = Ref<Object>(FindWithTag("Player"));
    // Without a ship it only climbs straight up before it falls.
    const Vec3 ship = player.Get() ? player->transform().position() : here;
    _flight = Tweens().Move(&object(), ClimbPoint(here, ship), kClimbSeconds);
    Invoke("fallDown", kClimbSeconds, [this] { fallDown(); });
}

void SiloMissile::fallDown() {
    if (_exploded) return;
    const Object* ship = player.Get();
    const Vec3 target =
        (ship ? ship->transform().position() : transform().position()) - Vec3(0, kDiveBelowShip, 0);
    // The climb tween is ended first so that two tweens never set the position together.
    _flight.Kill();
    // A missile that misses bursts where its dive ends rather than waiting there for ever.
    _flight = Tweens().Move(&object(), target, kDiveSeconds).OnComplete([this] { Explode(); });
}

void SiloMissile::OnUpdate() {
    const Vec3 here = transform().position();
    const Vec3 moved = here - oldPos;
    // A missile that has not moved keeps its heading, because normalizing a zero vector gives no
    // valid direction.
    if (glm::length(moved) > 1e-5f)
        transform().SetRotation(glm::rotation(Vec3(0, 1, 0), glm::normalize(moved)));
    oldPos = here;
}

void SiloMissile::OnContact(const Collision& collision) {
    if (_exploded) return;
    Object* shipObject = player.Get();
    if (!shipObject || !collision.object || !collision.object->CompareTag("Player")) return;
    if (Player* p = ShipBehind(collision.object)) p->OnDamage(damage, "SiloMissile");
    Explode();
}

void SiloMissile::Explode() {
    if (_exploded) return;
    _exploded = true;
    _flight.Kill();
    // A hit during the climb comes before the dive was due, so that call is still waiting.
    CancelInvoke("fallDown");
    ShowBlast(explosionTemplate, transform().position(), kBlastSeconds);
    Destroy(&object());
}

}  // namespace brisal
