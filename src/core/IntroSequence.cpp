/*
 * Asks for the world time on creation and keeps nothing itself.
 */
#include "core/IntroSequence.h"

#include "rewards/DailyRewardsInitialise.h"

namespace brisal {

void IntroSequence::OnCreate() {
    DailyRewardsInitialise::FetchWorldTime();
}

}  // namespace brisal
