#pragma once
// The boost gate's trigger (component "boost"): the ship flying in is boosted by boostAmount units
// per second for boostDuration seconds (PlayerBoost) and, while between the gate's pylons, is
// pushed back less by what it hits. The gate plays its own sound as the ship enters.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class AudioSource;
class Player;

class boost : public Component {
public:
    float boostDuration = 2;
    float boostAmount = 8;  // units per second added to the level speed

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

private:
    Ref<Player> _inside;  // the ship between the pylons, told when it leaves
};

// Plays the gate's sound (its own AudioSource) when sound effects are on.
void PlayGateSound(Component& gate);
// The ship a collider belongs to, when it is tagged "Player"; null otherwise.
Player* ShipOf(Collider& other);

void RegisterPowerGateTypes();

}  // namespace brisal
