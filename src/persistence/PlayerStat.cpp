#include "persistence/PlayerStat.h"

#include "goals/ChallengesManager.h"
#include "persistence/PlayerStats.h"
#include "shared/TutorialState.h"

namespace brisal {

void PlayerStat::SetValue(std::int32_t value) {
    if (TutorialState::IsRunning()) return;
    PlayerStats* stats = PlayerStats::instance();
    const int counter = stats ? stats->CounterNumberOf(*this) : 0;
    ChallengesManager* challenges = counter ? ChallengesManager::instance() : nullptr;
    // A counter stands still while the challenge it measures is complete: its row keeps "30/30".
    if (challenges) {
        const ChallengeData* tracked = challenges->trackingChallengeByCounter(counter);
        if (tracked && tracked->isChallengeComplete(_val)) return;
    }
    if (_val == value) return;
    _val = value;
    if (stats) stats->MarkChanged();
    if (challenges) challenges->OnStatUpdated(counter);
}

}  // namespace brisal
