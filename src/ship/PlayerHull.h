#pragma once
// The trigger that matches the ship's hull: hazards that enter it hurt the ship. For now it only
// knows its ship; the hits come with collisions and damage.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Player;

class PlayerHull : public Component {
public:
    void SetPlayer(Player* player) { _player = Ref<Player>(player); }
    Player* player() const { return _player.Get(); }

private:
    Ref<Player> _player;
};

}  // namespace brisal
