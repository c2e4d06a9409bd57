/*
 * Calls the five rewards components' own registration functions in turn, so a new component here
 * needs its include and its call added.
 */
#include "rewards/RewardsTypes.h"

#include "rewards/CelebrationBurst.h"
#include "rewards/DailyRewardItemUI.h"
#include "rewards/DailyRewardsInitialise.h"
#include "rewards/DailyRewardsUI.h"
#include "rewards/FortuneWheelUI.h"

namespace brisal {

void RegisterRewardsTypes() {
    RegisterCelebrationBurstType();
    RegisterDailyRewardItemUIType();
    RegisterDailyRewardsInitialiseType();
    RegisterDailyRewardsUIType();
    RegisterFortuneWheelUIType();
}

}  // namespace brisal
