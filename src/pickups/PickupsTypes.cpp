/*
 * Gathers the pickup registrations in one call; PlayerPickup is registered without any fields.
 */
#include "pickups/PickupsTypes.h"

#include "pickups/Pickup.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

void RegisterPickupsTypes() {
    RegisterPickupType();
    RegisterPickupData();
    TypeRegistry::Get().Component<PlayerPickup>("PlayerPickup");
}

}  // namespace brisal
