#pragma once
// The "ready" prompt the ship shows during its start pause. The in-level display, which sits above
// the ship, hands it over (LevelUI::SetReadyPrompt); null while there is no display.

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace brisal {

class ShipReadyPrompt {
public:
    static Object* Get() { return s_prompt.Get(); }
    static void Set(Object* prompt) { s_prompt = Ref<Object>(prompt); }

private:
    static inline Ref<Object> s_prompt;
};

}  // namespace brisal
