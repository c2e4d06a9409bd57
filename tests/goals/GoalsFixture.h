#pragma once
// The booted game with its statistics, challenges and achievements, and a small challenge list of
// the test's own in place of the design list.

#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/PlayerData.h"
#include "goals/ChallengesManager.h"
#include "persistence/PlayerStats.h"

namespace brisal::testing {

inline ChallengeData Challenge(const std::string& id, int target, int stars, bool persistent = false,
                               ChallengeData::CHALLENGE_TYPE type = ChallengeData::CHALLENGE_TYPE::SHOOTING) {
    ChallengeData c;
    c.id = id;
    c.description = "Do " + id;
    c.achievedDescription = id + " done!";
    c.targetValue = target;
    c.starsReward = stars;
    c.chType = type;
    c.persistentChallenge = persistent;
    return c;
}

class GoalsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Boot());
    }
    // Boots again over the same data directory, as a second launch would.
    void Relaunch() {
        Restart();
        ASSERT_TRUE(Boot());
    }
    ChallengesManager& challenges() { return *ChallengesManager::instance(); }
    PlayerStats& stats() { return *PlayerStats::instance(); }
    PersistentPlayerData& progress() { return PlayerData::Get()->data; }
    // Replaces the design list, empties the slots and starts the draws from a fixed seed.
    void UseList(std::vector<ChallengeData> list, std::uint32_t seed = 1) {
        challenges().data = std::move(list);
        challenges().trackingChallenges = {};
        challenges().SeedDraws(seed);
        StoreSlots();
    }
    void StoreSlots() { challenges().resetChallenges(); }
    std::vector<std::string> SlotIds() {
        std::vector<std::string> ids;
        for (const ChallengeData& c : challenges().getTrackingChallenges()) ids.push_back(c.id);
        return ids;
    }
    PlayerStat& Counter(const char* id) { return *stats().trackingStatForChallengeID(id); }
};

}  // namespace brisal::testing
