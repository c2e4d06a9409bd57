/*
 * Takes the coins video from request to announcement. ShowAdForCoins reads the amount first, then
 * gives the advert service a callback that reports the outcome and, on Finished, opens a popup
 * with that amount. AdRewardPopup supplies the popup when the caller passed none or its own is
 * gone by then.
 */
#include "ui/AdsForCoins.h"

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "shared/SoundEffects.h"
#include "ui/GenericPopupUI.h"

namespace brisal {

GenericPopupUI* AdRewardPopup(const char* templatePath) {
    // The last path segment is the object's name: "UI/AdCoinsPopup" gives "AdCoinsPopup". Without
    // a slash, npos + 1 wraps to 0 and the whole path is kept.
    const std::string name = std::string(templatePath).substr(std::string(templatePath).rfind('/') + 1);
    if (Object* existing = FindObject(name))
        if (auto* popup = existing->GetComponent<GenericPopupUI>()) return popup;
    Object* made = Instantiate(templatePath);
    if (!made) {
        Log::Error("Ads: {} could not be made; the reward is not announced", templatePath);
        return nullptr;
    }
    // FindObject looks for this name on the next call, so the popup is found again instead of
    // being made twice.
    made->SetName(name);
    return made->GetComponent<GenericPopupUI>();
}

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
            SoundEffects::Play(SoundEffects::kCoin);
            if (GenericPopupUI* p = shown.Get() ? shown.Get() : AdRewardPopup(kCoinsPopup))
                p->Activate1Arg(nullptr, nullptr, std::to_string(coins));
        });
    if (!started) return false;
    Analytics::OnAdvertStarted(kPlacement, true, from);
    return true;
}

}  // namespace brisal
