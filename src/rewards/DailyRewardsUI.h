#pragma once
// The daily-reward screen (scene "DailyRewards"), opened on top of the hangar and the pre-game
// screen. Until the screen is built the buttons that open it stay hidden (ScreenAvailable).

#include <string>

namespace brisal {

class DailyRewardsUI {
public:
    static constexpr const char* kSceneName = "DailyRewards";
    // Whether this build has the screen; the buttons that open it are hidden otherwise.
    static bool ScreenAvailable();
    // Loads the screen on top of the current one and reports the screen change; false (and
    // nothing loaded) when the screen is not available.
    static bool EnterDailyRewards(const std::string& from);
    // Whether a reward is probably waiting, on the device's clock: the daily-reward buttons
    // bounce while it is. False while the screen is not available.
    static bool HasEstimatedDailyRewardAvailable();
};

}  // namespace brisal
