// The challenge list as content: an entry whose id names no counter is refused where it is read,
// naming the file and the entry, and never tracked; the game's own list reads cleanly and covers
// every kind and star tier.

#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "goals/ChallengesManager.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal::testing {
namespace {

using ChallengeListContentTest = GameTest;

// The four entries cover one good id, two ids that name no counter, and a good id whose numbers
// are out of range. The last two faults sit in one entry yet only its target is reported, so three
// errors are expected, not four.
TEST_F(ChallengeListContentTest, AnEntryWhoseIdNamesNoCounterIsRefusedWithItsPlace) {
    const nlohmann::json list = nlohmann::json::parse(R"([
        {"id": "ch07_a", "targetValue": 4},
        {"id": "ch32", "targetValue": 4},
        {"id": "turrets", "targetValue": 4},
        {"id": "ch12_b", "targetValue": 0, "starsReward": 9}
    ])");
    std::vector<ChallengeData> read;
    // The path given here and the entered "data" key become the front of each message, which is
    // how the second entry, index 1, reads as "/data/1/id".
    ReadContext ctx("GameData/ChallengesManager.json");
    const auto scope = ctx.Enter("data");
    log_.Clear();
    JsonCodec<std::vector<ChallengeData>>::Read(list, read, ctx);
    const std::vector<std::string> errors = log_.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("GameData/ChallengesManager.json: /data/1/id: expected a counter id", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1].rfind("GameData/ChallengesManager.json: /data/2/id:", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("GameData/ChallengesManager.json: /data/3/targetValue:", 0), 0u) << errors[2];
    // An out-of-range number is corrected rather than refused: the target 0 rises to 1 and the
    // reward 9 falls to 3, so this entry survives below.
    EXPECT_EQ(read[3].targetValue, 1);
    EXPECT_EQ(read[3].starsReward, 3) << "brought into range";

    Object* holder = engine().CreateObject("Challenges");
    // The object stays inactive until the list is assigned, since the manager drops refused
    // entries as it is activated. Set afterwards, the list would still hold all four.
    holder->SetActive(false);
    ChallengesManager* manager = holder->AddComponent<ChallengesManager>();
    manager->data = read;
    holder->SetActive(true);
    ASSERT_EQ(manager->data.size(), 2u) << "the refused entries are dropped";
    // Two entries cannot fill three slots, so an empty slot is expected here and skipped below.
    // Several refreshes give a refused entry more than one chance to turn up.
    for (int i = 0; i < 3; ++i) manager->nextTrackingChallenges();
    for (const ChallengeData& slot : manager->getTrackingChallenges()) {
        if (!slot.empty()) {
            EXPECT_NE(ChallengesManager::CounterNumber(slot.id), 0);
        }
    }
}

TEST_F(ChallengeListContentTest, TheGamesListReadsCleanlyAndCoversEveryKindAndTier) {
    log_.Clear();
    Object* made = Instantiate("GameData/ChallengesManager");
    ASSERT_NE(made, nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    const ChallengesManager* manager = made->GetComponent<ChallengesManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_GE(manager->data.size(), 45u);
    std::set<std::string> ids;
    std::set<int> kinds, tiers;
    for (const ChallengeData& c : manager->data) {
        // The second member of what insert returns is false when the id was already in the set.
        EXPECT_TRUE(ids.insert(c.id).second) << "two entries share " << c.id;
        kinds.insert(int(c.chType));
        tiers.insert(c.starsReward);
        EXPECT_FALSE(c.description.empty() || c.achievedDescription.empty()) << c.id;
        // The row adds " in one run!" itself.
        EXPECT_EQ(c.description.find("in one run"), std::string::npos) << c.id;
        // An upgrade challenge on a counter outside 22 to 26 could never be drawn, because the
        // validity check turns it down.
        if (c.chType == ChallengeData::CHALLENGE_TYPE::UPGRADE) {
            EXPECT_TRUE(ChallengesManager::CounterNumber(c.id) >= 22 &&
                        ChallengesManager::CounterNumber(c.id) <= 26)
                << c.id;
        }
    }
    // Comparing whole sets fails both on a kind that no entry uses and on a value outside the
    // expected ones.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(tiers, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace brisal::testing
