#pragma once
// The challenges service: the three challenges tracked in a run. For now the single instance and
// the operations start-up and the run's start call; the goals module fills in the tracking.

#include <string>
#include <vector>

#include "goals/ChallengeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace brisal {

class ChallengesManager : public Component {
public:
    // One tracked slot's progress, sent with the game-start analytics event.
    struct ChallengeStatus {
        std::string _challengeID;
        float _completionPercent = 0;
    };

    // The counter id of coin collection, whose progress the in-level banner never shows.
    static constexpr const char* CH_COLLECT_COINS = "ch06";

    // Raised when the counter of a tracked challenge changes (the in-level banner listens).
    Signal<const ChallengeData&> OnChallengeProgressUpdated;

    static ChallengesManager* instance();

    // Refreshes the tracked slots; called at start-up and at the start of every run.
    void nextTrackingChallenges();
    static std::vector<ChallengeStatus> GetActiveChallengesStatus();

    void OnCreate() override;
};

}  // namespace brisal
