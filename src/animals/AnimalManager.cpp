#include "animals/AnimalManager.h"

#include "shared/SingleInstance.h"
#include "platform/engine/Log.h"

namespace brisal {

AnimalManager* AnimalManager::Get() { return SingleInstance<AnimalManager>::Get(); }

void AnimalManager::Initialise(Object* dependencies) {
    if (Get()) return;
    if (!dependencies) {
        Log::Error("AnimalManager: no dependencies object to live on");
        return;
    }
    dependencies->AddComponent<AnimalManager>();
}

void AnimalManager::CacheResourcesForLevel(const std::string&) {}

void AnimalManager::OnCreate() { SingleInstance<AnimalManager>::Claim(*this); }

}  // namespace brisal
