#pragma once
// The ship's boost from boost gates: for boostDuration seconds the level camera (and with it the
// ship) flies boostAmount units per second faster and the ship cannot be hurt; the protection
// lasts kAfterCooldownSeconds longer. A gate met during a boost, or during that protection,
// starts the whole boost again, and the earlier boost's pending end no longer applies.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class Player;

class PlayerBoost : public Component {
public:
    static constexpr float kAfterCooldownSeconds = 1.5f;
    static inline bool BoostActive = false;

    void SetPlayer(Player* player) { _player = Ref<Player>(player); }
    Player* player() const { return _player.Get(); }

    void TriggerBoost(float boostAmount, float boostDuration);

    void OnDestroy() override;

private:
    Routine Cooldown(float boostDuration);
    void AfterCooldown();

    Ref<Player> _player;
    bool _cooldownRunning = false;  // the end-of-boost routine is waiting
};

}  // namespace brisal
