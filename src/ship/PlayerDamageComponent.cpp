/*
 * Keeps the set of instant-death objects in step as components are created and destroyed, and
 * registers the damage type as a template field.
 */
#include "ship/PlayerDamageComponent.h"

#include "platform/engine/TypeRegistry.h"
#include "shared/EngineStatics.h"

namespace brisal {

void PlayerDamageComponent::OnCreate() {
    static const char key = 0;
    EngineStatics::ResetAtTeardown(&key, [] { _instantDeathObjects.clear(); });
    // Membership is decided once, so changing _damageType later does not move the object in or out
    // of the set.
    if (_damageType == InstantDeath) _instantDeathObjects.insert(&object());
}

void PlayerDamageComponent::OnDestroy() {
    _instantDeathObjects.erase(&object());
}

void RegisterPlayerDamageComponentType() {
    TypeRegistry::Get()
        .Component<PlayerDamageComponent>("PlayerDamageComponent")
        .Field("_damageType", &PlayerDamageComponent::_damageType);
}

}  // namespace brisal
