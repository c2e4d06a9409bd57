#pragma once
// The in-level display. For now only the ready prompt the ship shows during its start pause; the
// display itself comes with the HUD.

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace brisal {

class LevelUI {
public:
    // The "ready" prompt; null while there is no HUD.
    static Object* ReadyPrompt() { return s_readyPrompt.Get(); }
    static void SetReadyPrompt(Object* prompt) { s_readyPrompt = Ref<Object>(prompt); }

private:
    static inline Ref<Object> s_readyPrompt;
};

}  // namespace brisal
