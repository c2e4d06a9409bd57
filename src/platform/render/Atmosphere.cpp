/*
 * Searches the engine's objects on every call, passing over atmospheres that are disabled or
 * inactive.
 */
#include "platform/render/Atmosphere.h"

#include "platform/engine/Engine.h"

namespace brisal {

const Atmosphere* Atmosphere::Current() {
    for (const Atmosphere* a : Engine::Get().FindObjectsOfType<Atmosphere>())
        if (a->IsActiveAndEnabled()) return a;
    return nullptr;
}

}  // namespace brisal
