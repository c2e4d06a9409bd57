#include "rewards/DailyRewardsUI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "services/Analytics.h"

namespace brisal {

bool DailyRewardsUI::ScreenAvailable() {
    return false;
}

bool DailyRewardsUI::EnterDailyRewards(const std::string& from) {
    if (!ScreenAvailable()) return false;
    Engine::Get().scenes().LoadScene(kSceneName, LoadSceneMode::Additive);
    Analytics::OnEnteredScreen(kSceneName, from, "none");
    return true;
}

bool DailyRewardsUI::HasEstimatedDailyRewardAvailable() {
    return ScreenAvailable();
}

}  // namespace brisal
