#pragma once
// A collectable in the level. For now only its kinds (shared/PickupKind.h); the pickups module
// gives the component its behaviour.

#include "platform/engine/Component.h"
#include "shared/PickupKind.h"

namespace brisal {

class Pickup : public Component, public PickupKind {};

}  // namespace brisal
