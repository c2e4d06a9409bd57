#pragma once
// One challenge of the design list: a goal measured by one of the statistics counters, named by
// its id ("ch07", or "ch07_" and a suffix when several targets share a counter). The in-level
// banner, the pre-game and post-game panels read it.

#include <cstdint>
#include <string>

#include "platform/engine/EnumRange.h"

namespace brisal {

struct ChallengeData {
    enum class CHALLENGE_TYPE { TRAVEL = 0, MANEUVER = 1, SHOOTING = 2, UPGRADE = 3, COUNT = 4 };

    std::string id;
    std::string description;
    std::string achievedDescription;
    std::int32_t targetValue = 1000;
    std::int32_t starsReward = 1;
    CHALLENGE_TYPE chType = CHALLENGE_TYPE::MANEUVER;
    // A yes/no goal: its text shows no progress figures.
    bool booleanChallenge = false;
    bool persistentChallenge = false;
    bool isComplete = false;

    // Complete once marked so, or once its counter (read by the caller from the statistics,
    // which sit above the goals) reaches the target.
    bool isChallengeComplete(int counterValue) const { return isComplete || counterValue >= targetValue; }
    void setChallengeComplete(bool complete) { isComplete = complete; }
    // An empty tracked slot holds a challenge without an id.
    bool empty() const { return id.empty(); }
};

template <>
struct EnumRange<ChallengeData::CHALLENGE_TYPE> {
    static constexpr auto first = ChallengeData::CHALLENGE_TYPE::TRAVEL,
                          last = ChallengeData::CHALLENGE_TYPE::UPGRADE,
                          fallback = ChallengeData::CHALLENGE_TYPE::MANEUVER;
};

}  // namespace brisal
