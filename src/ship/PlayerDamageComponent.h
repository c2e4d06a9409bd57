#pragma once
// Marks a hazard by the damage its contact does to the ship. Hazards marked InstantDeath are kept
// in a process-wide set while they exist, so the ship's contact handling can ask about any object.
// Any object with this component (or below one) is a hazard rather than level geometry: its own
// component deals its damage, and the ship adds no push-back, wall damage or head-on death.

#include <unordered_set>

#include "platform/engine/Component.h"
#include "platform/engine/EnumRange.h"

namespace brisal {

class PlayerDamageComponent : public Component {
public:
    enum DamageType : int { Default = 0, InstantDeath = 1 };

    DamageType _damageType = Default;

    static bool IsDamageInstantDeath(const Object& object) { return _instantDeathObjects.contains(&object); }
    // Hazards that deal their own damage (mines, silo missiles, zapper beams) mark themselves, so a
    // template cannot leave them to be treated as walls.
    static void MarkAsHazard(Object& object) {
        if (!object.GetComponent<PlayerDamageComponent>()) object.AddComponent<PlayerDamageComponent>();
    }

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline std::unordered_set<const Object*> _instantDeathObjects;
};

void RegisterPlayerDamageComponentType();

template <>
struct EnumRange<PlayerDamageComponent::DamageType> {
    static constexpr auto first = PlayerDamageComponent::Default, last = PlayerDamageComponent::InstantDeath,
                          fallback = PlayerDamageComponent::Default;
};

}  // namespace brisal
