#include "services/AdvertisingManager.h"

#include "platform/engine/Log.h"
#include "shared/SingleInstance.h"

namespace brisal {

const char* PlacementName(Placement placement) {
    switch (placement) {
        case Placement::PromptPreGameReward:
            return "PromptPreGameReward";
        case Placement::PromptDeathContinue:
            return "PromptDeathContinue";
        case Placement::PromptGameOverDoubleCoins:
            return "PromptGameOverDoubleCoins";
        case Placement::OnGameOverReturnToHangar:
            return "OnGameOverReturnToHangar";
        case Placement::OnDeath:
            return "OnDeath";
        case Placement::PromptAdForCoins:
            return "PromptAdForCoins";
    }
    return "Unknown";
}

AdvertisingManager* AdvertisingManager::Get() {
    return SingleInstance<AdvertisingManager>::Get();
}

void AdvertisingManager::Initialise() {
    if (FindObject("AdvertisingManager")) return;
    Object* host = Engine::Get().CreateObject("AdvertisingManager");
    DontDestroyOnLoad(host);
    host->AddComponent<AdvertisingManager>();
}

void AdvertisingManager::OnCreate() {
    SingleInstance<AdvertisingManager>::Claim(*this);
}

bool AdvertisingManager::CanShowPromptedAd(Placement placement) {
    AdvertisingManager* m = Get();
    if (!m || !m->service_ || m->current_) return false;
    return m->service_->IsReady(placement);
}

bool AdvertisingManager::ShowPromptedAd(Placement placement, AdResultCallback done) {
    if (!CanShowPromptedAd(placement)) return false;
    AdvertisingManager* m = Get();
    m->current_ = std::move(done);
    Ref<AdvertisingManager> self(m);
    m->service_->Show(placement, [self](ShowResult result) {
        AdvertisingManager* manager = self.Get();
        if (!manager) return;
        AdResultCallback waiting = std::move(manager->current_);
        manager->current_ = nullptr;
        if (waiting) waiting(result);
    });
    return true;
}

bool AdvertisingManager::ShowAutoAd(Placement, AdResultCallback) {
    return false;
}

}  // namespace brisal
