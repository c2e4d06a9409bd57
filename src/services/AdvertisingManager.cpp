#include "services/AdvertisingManager.h"

#include "shared/SingleInstance.h"

namespace brisal {

AdvertisingManager* AdvertisingManager::Get() { return SingleInstance<AdvertisingManager>::Get(); }

void AdvertisingManager::Initialise() {
    if (FindObject("AdvertisingManager")) return;
    Object* host = Engine::Get().CreateObject("AdvertisingManager");
    DontDestroyOnLoad(host);
    host->AddComponent<AdvertisingManager>();
}

void AdvertisingManager::OnCreate() { SingleInstance<AdvertisingManager>::Claim(*this); }

}  // namespace brisal
