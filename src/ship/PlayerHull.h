#pragma once
// The trigger that matches the ship's hull. Pickups that enter it are collected; hazards that
// enter it hurt the ship.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Player;

class PlayerHull : public Component {
public:
    void SetPlayer(Player* player) { _player = Ref<Player>(player); }
    Player* player() const { return _player.Get(); }

    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Player> _player;
};

}  // namespace brisal
