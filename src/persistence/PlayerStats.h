#pragma once
// The lifetime statistics service (on "Game Dependencies"). For now the single instance, the
// counters and the report start-up and the ship upgrades call; the statistics module fills in the
// challenge lookups and the saved record.

#include <string>
#include <string_view>

#include "persistence/PlayerStatsData.h"
#include "platform/engine/Component.h"

namespace brisal {

class PlayerStats : public Component {
public:
    PlayerStatsData data;

    static PlayerStats* instance();
    // A challenge id without its suffix: the part before the first "_" ("ch07_b" reads "ch07").
    static std::string normalizeChallengeID(std::string_view chID);
    // The counter a challenge id measures ("ch01" ... "ch31", suffix ignored); null for none.
    const PlayerStat* trackingStatForChallengeID(std::string_view chID) const;
    // That counter's value; 0 when the id has no counter.
    int valueForChallengeID(std::string_view chID) const;
    // Evaluates the tracked challenges and stores the record.
    void reportChallenges();

    void OnCreate() override;
};

}  // namespace brisal
