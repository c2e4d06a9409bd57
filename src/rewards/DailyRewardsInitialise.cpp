/*
 * Sets a flag on the first call and ignores later calls until engine teardown clears it.
 */
#include "rewards/DailyRewardsInitialise.h"

#include "shared/EngineStatics.h"

namespace brisal {

void DailyRewardsInitialise::FetchWorldTime() {
    if (fetchStarted_) return;
    fetchStarted_ = true;
    EngineStatics::ResetAtTeardown(&fetchStarted_, [] { fetchStarted_ = false; });
}

}  // namespace brisal
