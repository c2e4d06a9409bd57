/*
 * Checks at start that the target scene exists, then leads both the click and the back key into
 * one path that loads it. That path latches on first use, so a click and a key press in the same
 * frame cannot start two loads. A target that fails the check is blanked, and the blank name is
 * what turns later presses into nothing.
 */
#include "ui/SceneLinkButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "services/Analytics.h"
#include "shared/PlainName.h"
#include "ui/BackKey.h"
#include "ui/SettingsUI.h"

namespace brisal {

void SceneLinkButton::OnStart() {
    if (!IsPlainName(sceneName) || !Engine::Get().resources().Exists("Scenes/" + sceneName)) {
        Log::Error("SceneLinkButton on \"{}\": no scene \"{}\" (no Scenes/{}.json); the button leads nowhere",
                   name(), sceneName.substr(0, 64), sceneName.substr(0, 64));
        sceneName.clear();
        return;
    }
    if (Button* button = GetComponent<Button>()) _clickId = button->onClick.Connect([this] { Follow(); });
}

void SceneLinkButton::Follow() {
    if (_followed || sceneName.empty()) return;
    _followed = true;
    if (Button* button = GetComponent<Button>()) button->SetInteractable(false);
    SceneManager& scenes = Engine::Get().scenes();
    const Scene* active = scenes.GetActiveScene();
    // Copied before the load is asked for, since a Single load replaces the active scene; stays
    // empty when no scene is active.
    const std::string from = active ? active->name() : std::string();
    scenes.LoadScene(sceneName, LoadSceneMode::Single);
    Analytics::OnEnteredScreen(sceneName, from, "none");
}

void SceneLinkButton::OnUpdate() {
    // While an overlay is up, the back key closes it instead.
    if (!takesBackKey || _followed || SettingsUI::IsOpen() || Engine::Get().scenes().sceneCount() > 1) return;
    if (TakeBackKey()) Follow();
}

void SceneLinkButton::OnDestroy() {
    // An id of 0 means OnStart never connected: the scene name failed its check or the object has
    // no button.
    if (Button* button = GetComponent<Button>(); button && _clickId) button->onClick.Disconnect(_clickId);
}

void RegisterSceneLinkButtonType() {
    TypeRegistry::Get()
        .Component<SceneLinkButton>("SceneLinkButton")
        .Field("sceneName", &SceneLinkButton::sceneName)
        .Field("takesBackKey", &SceneLinkButton::takesBackKey);
}

}  // namespace brisal
