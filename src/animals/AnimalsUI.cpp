#include "animals/AnimalsUI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "services/Analytics.h"

namespace brisal {

bool AnimalsUI::ScreenAvailable() {
    return false;
}

bool AnimalsUI::EnterBrisal(const std::string& from) {
    if (!ScreenAvailable()) return false;
    Engine::Get().scenes().LoadScene(kSceneName, LoadSceneMode::Additive);
    Analytics::OnEnteredScreen(kSceneName, from, "none");
    return true;
}

}  // namespace brisal
