/*
 * Passes questions from the challenges to functions registered by other code, so this code needs
 * no link to whoever answers. The setters store their functions in one shared Answers object, and
 * the queries read it and fall back to a fixed result when a function is empty.
 */
#include "goals/ChallengeWorld.h"

#include <utility>

#include "goals/ChallengeData.h"
#include "platform/engine/Log.h"
#include "shared/EngineStatics.h"

namespace brisal {
namespace {

struct Answers {
    std::function<int(int)> value;
    std::function<void(int)> reset;
    std::function<bool(int)> upgrade;
    std::function<bool(int)> rescue;
    std::function<void(const ChallengeData&)> reward;
};

// A local static is built on first use, so a setter or query may come at any time without
// depending on start-up order.
Answers& Current() {
    static Answers answers;
    return answers;
}

// Called by every setter: the answers go with the engine that registered them.
Answers& Registering() {
    Answers& answers = Current();
    // The reset assigns a new Answers to the same object, so references to it stay valid and its
    // functions become empty again.
    EngineStatics::ResetAtTeardown(&answers, [] { Current() = Answers(); });
    return answers;
}

}  // namespace

// Both functions are replaced together, so reads and resets go to the same registrant; a later
// call replaces an earlier one.
void ChallengeWorld::SetCounters(std::function<int(int)> value, std::function<void(int)> reset) {
    Registering().value = std::move(value);
    Registering().reset = std::move(reset);
}

void ChallengeWorld::SetUpgradeTest(std::function<bool(int)> somethingLeftToBuy) {
    Registering().upgrade = std::move(somethingLeftToBuy);
}

void ChallengeWorld::SetRescueTest(std::function<bool(int)> kindInNextLevel) {
    Registering().rescue = std::move(kindInNextLevel);
}

void ChallengeWorld::SetReward(std::function<void(const ChallengeData&)> reward) {
    Registering().reward = std::move(reward);
}

int ChallengeWorld::CounterValue(int counter) {
    const Answers& a = Current();
    // Calling an empty std::function throws, hence the test before each call here and below.
    return a.value ? a.value(counter) : 0;
}

void ChallengeWorld::ResetCounter(int counter) {
    if (const Answers& a = Current(); a.reset) a.reset(counter);
}

bool ChallengeWorld::UpgradeLeftToBuy(int counter) {
    const Answers& a = Current();
    return a.upgrade && a.upgrade(counter);
}

bool ChallengeWorld::RescuePossible(int counter) {
    const Answers& a = Current();
    return a.rescue && a.rescue(counter);
}

void ChallengeWorld::Reward(const ChallengeData& completed) {
    if (const Answers& a = Current(); a.reward) {
        a.reward(completed);
        // Leaves before the warning, which is only for a reward that nobody took.
        return;
    }
    Log::Warning("Challenge {} completed with no player record to take its {} star(s)", completed.id,
                 completed.starsReward);
}

}  // namespace brisal
