#pragma once
// The lifetime statistics service (on "Game Dependencies"). For now the single instance, the
// counters and the report start-up and the ship upgrades call; the statistics module fills in the
// challenge lookups and the saved record.

#include "persistence/PlayerStatsData.h"
#include "platform/engine/Component.h"

namespace brisal {

class PlayerStats : public Component {
public:
    PlayerStatsData data;

    static PlayerStats* instance();
    // Evaluates the tracked challenges and stores the record.
    void reportChallenges();

    void OnCreate() override;
};

}  // namespace brisal
