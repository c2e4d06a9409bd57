#pragma once
// Marks a hazard by the damage its contact does to the ship. Hazards marked InstantDeath are kept
// in a process-wide set while they exist, so the ship's contact handling can ask about any object.
// For now a data holder; the damage itself comes with collisions and damage.

#include <unordered_set>

#include "platform/engine/Component.h"

namespace brisal {

class PlayerDamageComponent : public Component {
public:
    enum DamageType { Default = 0, InstantDeath = 1 };

    DamageType _damageType = Default;

    static bool IsDamageInstantDeath(const Object& object) { return _instantDeathObjects.contains(&object); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline std::unordered_set<const Object*> _instantDeathObjects;
};

void RegisterPlayerDamageComponentType();

}  // namespace brisal
