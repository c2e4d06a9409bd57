/*
 * Registers the goals records and components with the type registry under fixed names. The
 * achievement counters go through one table of names and member pointers, and each entry becomes a
 * field of the AchievementsData record.
 */
#include "goals/GoalsTypes.h"

#include <utility>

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

    // The counter type is registered before the record whose fields are made of it.
    r.Record<AchievementStat>("AchievementStat").Field("_val", &AchievementStat::_val);
    using D = AchievementsData;
    // A new counter in AchievementsData needs a row here too, or the record will not have it as a
    // field.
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
    auto achievements = r.Record<D>("AchievementsData");
    // Each member pointer says which counter a name stands for, so no AchievementsData object is
    // needed.
    for (const auto& [name, member] : counters) achievements.Field(name, member);

    // These components are registered without fields.
    r.Component<AchievementsManager>("AchievementsManager");
    r.Component<ChallengesManager>("ChallengesManager");
    r.Component<GameCenter>("GameCenter");
}

}  // namespace brisal
