#pragma once
// The ship's boost from boost gates. For now it only knows its ship and whether a boost runs; the
// gates and the timed speed-up come with the boost gates.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Player;

class PlayerBoost : public Component {
public:
    static inline bool BoostActive = false;

    void SetPlayer(Player* player) { _player = Ref<Player>(player); }
    Player* player() const { return _player.Get(); }

    void OnDestroy() override { BoostActive = false; }

private:
    Ref<Player> _player;
};

}  // namespace brisal
