#pragma once
// The in-level display. For now only the ready prompt the ship shows during its start pause; the
// display itself comes with the HUD.

#include "platform/engine/Object.h"
#include "ship/ShipReadyPrompt.h"

namespace brisal {

class LevelUI {
public:
    // The "ready" prompt; null while there is no HUD.
    static Object* ReadyPrompt() { return ShipReadyPrompt::Get(); }
    static void SetReadyPrompt(Object* prompt) { ShipReadyPrompt::Set(prompt); }
};

}  // namespace brisal
