#pragma once
// The shield gate's trigger (component "powerBank"): the ship flying in gets half its shield back
// at once (never above full) and cannot be hurt until it leaves; a regeneration effect from the
// ship's regenerationTemplate glows on it meanwhile. A gate switched off or removed with the ship
// still inside lets go of the ship as if it had left.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Player;

class powerBank : public Component {
public:
    Ref<Object> powerEffect;  // the regeneration effect shown, or none

    // shield + half the maximum, at most the maximum.
    static float RegeneratedShield(float shield, float maxShield);

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

private:
    void Leave(Player& ship);

    Ref<Player> _inside;
};

}  // namespace brisal
