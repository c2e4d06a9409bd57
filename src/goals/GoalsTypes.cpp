/*
 * Describes the goals data types to the TypeRegistry: the name of each field, the member it fills
 * and, for some, a rule its value must meet. The records come with their fields, and the two
 * managers that hold goal data each expose one. The function keeps no state of its own and works
 * on the shared registry.
 */
#include "goals/GoalsTypes.h"

#include <utility>

#include "goals/AchievementInfo.h"
#include "goals/AchievementsManager.h"
#include "goals/ChallengesManager.h"
#include "goals/GameCenter.h"
#include "goals/PlayerRankData.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

void RegisterGoalsTypes() {
    auto& r = TypeRegistry::Get();
    r.Record<RankData>("RankData")
        .Field("m_sRankDescription", &RankData::m_sRankDescription)
        .Field("m_iStarsToRankUp", &RankData::m_iStarsToRankUp);
    r.Record<PlayerRankData>("PlayerRankData").Field("m_axRankData", &PlayerRankData::m_axRankData);

    r.Record<AchievementStat>("AchievementStat").Field("_val", &AchievementStat::_val);
    using D = AchievementsData;
    // Pairs each field name with a pointer to member, so one loop can register them all. A new
    // counter needs a row here; the compiler checks the member but not the spelling of the name.
    const std::pair<const char*, AchievementStat D::*> counters[] = {
        {"destroyedTurrets", &D::destroyedTurrets},
        {"destroyedGates", &D::destroyedGates},
        {"destroyedGatesGuns", &D::destroyedGatesGuns},
        {"destroyedGatesBombs", &D::destroyedGatesBombs},
        {"destroyedGatesMissiles", &D::destroyedGatesMissiles},
        {"dodgedMissiles", &D::dodgedMissiles},
        {"dodgedOrbs", &D::dodgedOrbs},
        {"dodgedUFOs", &D::dodgedUFOs},
        {"dodgedTrees", &D::dodgedTrees},
        {"dodgedBuildings", &D::dodgedBuildings},
        {"destroyedUFOs", &D::destroyedUFOs},
        {"destroyedSilos", &D::destroyedSilos},
        {"droppedBombs", &D::droppedBombs},
        {"destroyedGenerators", &D::destroyedGenerators},
        {"numPurchasedShips", &D::numPurchasedShips},
        {"shipUpgradesMaxed", &D::shipUpgradesMaxed},
        {"rankUp", &D::rankUp},
    };
    // Kept in a variable because the fields are added one by one in the loop.
    auto achievements = r.Record<D>("AchievementsData");
    for (const auto& [name, member] : counters) achievements.Field(name, member);

    // GameCenter remembers taken records by id, so blank ids would all count as the same record.
    // _androidID has no rule because GameCenter falls back to id when it is empty.
    r.Record<AchievementInfo>("AchievementInfo")
        .Field("id", &AchievementInfo::id, NotEmpty<std::string>())
        .Field("_androidID", &AchievementInfo::_androidID)
        .Field("description", &AchievementInfo::description)
        .Field("targetValue", &AchievementInfo::targetValue, AboveZero<std::int32_t>(1000))
        .Field("type", &AchievementInfo::type);
    r.Component<AchievementsManager>("AchievementsManager").Field("info", &AchievementsManager::info);

    using C = ChallengeData;
    // An id is accepted when ChallengesManager::CounterNumber finds a counter in it, with 0
    // meaning none. Using that function here keeps the rule the same as the manager's own reading
    // of ids. starsReward must lie between 1 and 3.
    r.Record<C>("ChallengeData")
        .Field(
            "id", &C::id,
            Require<std::string>{
                [](const std::string& id) { return ChallengesManager::CounterNumber(id) != 0; },
                "a counter id from \"ch01\" to \"ch31\", with an optional \"_\" and suffix", std::string()})
        .Field("description", &C::description)
        .Field("achievedDescription", &C::achievedDescription)
        .Field("targetValue", &C::targetValue, AboveZero<std::int32_t>(1))
        .Field("starsReward", &C::starsReward, Within<std::int32_t>{1, 3})
        .Field("chType", &C::chType)
        .Field("booleanChallenge", &C::booleanChallenge)
        .Field("persistentChallenge", &C::persistentChallenge)
        .Field("isComplete", &C::isComplete);
    r.Component<ChallengesManager>("ChallengesManager").Field("data", &ChallengesManager::data);
    // No fields: its service and hooks come through the static setters.
    r.Component<GameCenter>("GameCenter");
}

}  // namespace brisal
