#pragma once
// What the challenges ask of the folders above them: the statistics counters they are measured by
// (persistence), whether the active ship still has something of a kind to buy (persistence),
// whether a kind of animal can be met in the level about to be flown (animals), and the reward a
// completed challenge pays (the player's record, data). Each folder answers by registering when
// its service is created; until then, and after the engine is torn down, a counter reads 0, a
// reset does nothing, the tests answer no and a reward is only logged.
//
// Counters are named by their number: 1 for "ch01" ... 31 for "ch31" (ChallengesManager::CounterNumber).

#include <functional>

namespace brisal {

struct ChallengeData;

class ChallengeWorld {
public:
    static void SetCounters(std::function<int(int counter)> value, std::function<void(int counter)> reset);
    static void SetUpgradeTest(std::function<bool(int counter)> somethingLeftToBuy);
    static void SetRescueTest(std::function<bool(int counter)> kindInNextLevel);
    static void SetReward(std::function<void(const ChallengeData&)> reward);

    static int CounterValue(int counter);
    static void ResetCounter(int counter);
    static bool UpgradeLeftToBuy(int counter);
    static bool RescuePossible(int counter);
    static void Reward(const ChallengeData& completed);
};

}  // namespace brisal
