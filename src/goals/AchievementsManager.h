#pragma once
// The achievements service (made from "GameData/AchievementsManager"). For now the single instance,
// its start-up line and the counters; the goals module fills in the list, the reports and the
// saved record.

#include "goals/AchievementsData.h"
#include "platform/engine/Component.h"

namespace brisal {

class AchievementsManager : public Component {
public:
    AchievementsData data;

    static AchievementsManager* instance();
    // Checks the list against the counters; runs after every counter change.
    void updateAchievements();

    void OnCreate() override;
};

}  // namespace brisal
