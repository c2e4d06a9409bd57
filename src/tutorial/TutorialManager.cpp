#include "tutorial/TutorialManager.h"

#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shared/EngineStatics.h"
#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"
#include "shared/TutorialState.h"

namespace brisal {

TutorialManager* TutorialManager::Get() {
    return SingleInstance<TutorialManager>::Get();
}

void TutorialManager::OnCreate() {
    if (!SingleInstance<TutorialManager>::Claim(*this)) return;
    // The statistics, achievements and ship below ask through TutorialState.
    TutorialState::SetRunningQuery([] { return Initialised() && IsTutorialActive(); });
    ErasedRecords::OnErase(*this, [] { Reset(); });
}

void TutorialManager::Reset() {
    _tutorialsWereCompleted = false;
}

bool TutorialManager::IsTutorialActive() {
    if (!Get()) {
        Log::Warning("Tutorial not active because not initialised yet!");
        return false;
    }
    return false;
}

bool TutorialManager::TutorialsCompleted() {
    TutorialManager* m = Get();
    const std::string last = SaveDataManager::GetLastTutorialID();
    if (!m || m->tutorialIDs.empty() || (!last.empty() && last == m->tutorialIDs.back())) {
        EngineStatics::ResetAtTeardown(&_tutorialsWereCompleted, [] { _tutorialsWereCompleted = false; });
        _tutorialsWereCompleted = true;
        return true;
    }
    return _tutorialsWereCompleted && !last.empty();
}

std::string TutorialManager::GetCurrentTutorialLevel() {
    return {};
}

void TutorialManager::SkipAllTutorials() {
    Log::Info("Skipping all tutorials");
    TutorialManager* m = Get();
    if (m && !m->tutorialIDs.empty() && SaveDataManager::Initialised()) {
        SaveDataManager::SetLastTutorialID(m->tutorialIDs.back());
        SaveDataManager::RequestSave();
    }
    EngineStatics::ResetAtTeardown(&_tutorialsWereCompleted, [] { _tutorialsWereCompleted = false; });
    _tutorialsWereCompleted = true;
    SceneManager& scenes = Engine::Get().scenes();
    if (const Scene* active = scenes.GetActiveScene(); active && active->name() == "Main")
        scenes.LoadScene("Hangar", LoadSceneMode::Single);
}

}  // namespace brisal
