#pragma once
// The ship's pickup rules (which pickups it may take, temporary power-ups, the magnet). For now only
// the calls the ship makes; the pickups module fills them in.

#include <string>

#include "pickups/Pickup.h"
#include "platform/engine/Component.h"

namespace brisal {

class PlayerPickup : public Component {
public:
    void HandlePickup(Pickup::PICKUPS /*pickup*/, const std::string& /*reason*/) {}
    void ProcessTemporaryPickups() {}
    void StartMagnet() {}
    void StopMagnet() {}
};

}  // namespace brisal
