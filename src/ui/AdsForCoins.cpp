#include "ui/AdsForCoins.h"

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "ui/GenericPopupUI.h"

namespace brisal {

bool AdsForCoins::ShowAdForCoins(const std::string& from, GenericPopupUI* popup, std::function<void()> cb) {
    constexpr Placement kPlacement = Placement::PromptAdForCoins;
    // What the placement credits is what the popup and the report say.
    const int coins = AdvertisingManager::RewardCoins(kPlacement);
    Ref<GenericPopupUI> shown(popup);
    const bool started =
        AdvertisingManager::ShowPromptedAd(kPlacement, [shown, coins, cb = std::move(cb)](ShowResult result) {
            if (cb) cb();
            if (result != ShowResult::Finished) {
                Analytics::OnAdvertSkipped(kPlacement, true);
                return;
            }
            Log::Info("Ads for coins success!");
            Analytics::OnAdvertWatched(kPlacement, true);
            Analytics::OnAdvertReward(kPlacement, "coins", coins);
            if (GenericPopupUI* p = shown.Get()) p->Activate1Arg(nullptr, nullptr, std::to_string(coins));
        });
    if (!started) return false;
    Analytics::OnAdvertStarted(kPlacement, true, from);
    return true;
}

}  // namespace brisal
