/*
 * Keeps a set of keys whose resets wait on the current engine, so a repeated key adds no second
 * reset.
 */
#include "shared/EngineStatics.h"

#include <set>

#include "platform/engine/Engine.h"

namespace brisal {
namespace {
std::set<const void*>& Registered() {
    static std::set<const void*> keys;
    return keys;
}
}  // namespace

void EngineStatics::ResetAtTeardown(const void* key, std::function<void()> reset) {
    Engine* engine = Engine::Current();
    if (!engine || !Registered().insert(key).second) return;
    engine->AtTeardown([key, reset = std::move(reset)] {
        reset();
        // Frees the key so that a later engine can register it again.
        Registered().erase(key);
    });
}

}  // namespace brisal
