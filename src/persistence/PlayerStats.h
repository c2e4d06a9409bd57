#pragma once
// The lifetime statistics service (on "Game Dependencies"): the counters of play in one saved
// record, "Player_Stats" (file target). Each challenge names, through its id, the counter that
// measures it; a counter stands still while a tutorial runs and while the challenge it measures
// is complete. The record is written after each death and ship upgrade (with the challenge
// report), at the end of every run, when the game pauses or goes to the background and when it
// stops; a write happens only when a counter changed since the last one.

#include <optional>
#include <string>
#include <string_view>

#include "persistence/PlayerStatsData.h"
#include "platform/engine/Component.h"

namespace brisal {

class PlayerStats : public Component {
public:
    PlayerStatsData data;

    static PlayerStats* instance();
    static std::string getFilename() { return "Player_Stats"; }
    // A challenge id without its suffix: the part before the first "_" ("ch07_b" reads "ch07").
    static std::string normalizeChallengeID(std::string_view chID);
    // The counter a challenge id measures ("ch01" ... "ch31", suffix ignored); null for none.
    const PlayerStat* trackingStatForChallengeID(std::string_view chID) const;
    PlayerStat* trackingStatForChallengeID(std::string_view chID);
    // That counter's value; 0 when the id has no counter.
    int valueForChallengeID(std::string_view chID) const;
    // Sets the id's counter to 0 through its setter (so the setting rules apply).
    void resetStatForChallengeID(std::string_view chID);
    // The counter number (1 for "ch01" ...) of one of this record's counters; 0 for a counter no
    // challenge measures or one that is not this record's.
    int CounterNumberOf(const PlayerStat& stat) const;

    // Completes the tracked challenge of that exact id when its counter reached the target.
    void reportChallenge(std::string_view name);
    // Reports every tracked challenge, then stores the record.
    void reportChallenges();

    // Writes the record if a counter changed since the last write.
    void Store();
    void MarkChanged() { _unsaved = true; }
    void serialize(const std::string& filename);
    static std::optional<PlayerStatsData> deserialize(const std::string& filename);

    void OnCreate() override;

private:
    void AnswerTheChallenges();

    bool _unsaved = false;
};

}  // namespace brisal
