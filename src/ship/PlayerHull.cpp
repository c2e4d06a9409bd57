/*
 * Passes pickups that touch the hull to the ship's PlayerPickup, which does the collecting.
 */
#include "ship/PlayerHull.h"

#include "pickups/Pickup.h"
#include "pickups/PlayerPickup.h"
#include "platform/physics/Collider.h"
#include "ship/Player.h"

namespace brisal {

void PlayerHull::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (!o.CompareTag("Pickup")) return;
    Pickup* pickup = o.GetComponent<Pickup>();
    // The collider may sit on a child of the object that holds the Pickup.
    if (!pickup) pickup = o.GetComponentInParent<Pickup>();
    Player* ship = player();
    PlayerPickup* rules = ship ? ship->GetPlayerPickup() : nullptr;
    if (pickup && rules) rules->Collect(*pickup);
}

}  // namespace brisal
