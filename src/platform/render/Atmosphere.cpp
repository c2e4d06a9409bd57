/*
 * Looks the atmosphere up afresh on each call, so disabling one lets the next enabled one take
 * over.
 */
#include "platform/render/Atmosphere.h"

#include "platform/engine/Engine.h"

namespace brisal {

const Atmosphere* Atmosphere::Current() {
    const Atmosphere* found = nullptr;
    Engine::Get().ForEachObjectOfType<Atmosphere>([&](const Atmosphere& a) {
        if (!found && a.IsActiveAndEnabled()) found = &a;
    });
    return found;
}

}  // namespace brisal
