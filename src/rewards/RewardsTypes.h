#pragma once
// Registers the rewards' components: the daily reward's screen, tiles and fetch, the fortune
// wheel's screen and the celebration burst.

namespace brisal {

void RegisterRewardsTypes();

}  // namespace brisal
