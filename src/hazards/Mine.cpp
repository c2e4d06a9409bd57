/*
 * Marks the mine as a hazard on creation, then on the first contact with the ship sets its flag,
 * deals the damage, shows the blast and destroys the object, ignoring contacts after that.
 */
#include "hazards/Mine.h"

#include "hazards/HazardContact.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collision.h"
#include "ship/Player.h"
#include "ship/PlayerDamageComponent.h"

namespace brisal {

void Mine::OnCreate() {
    PlayerDamageComponent::MarkAsHazard(object());
}

void Mine::OnContact(const Collision& collision) {
    if (_exploded) return;
    Player* ship = ShipBehind(collision.object);
    if (!ship) return;
    _exploded = true;
    ship->OnDamage(damage, "Mine");
    ShowBlast(explosionTemplate, transform().position(), kBlastSeconds);
    Destroy(&object());
}

}  // namespace brisal
