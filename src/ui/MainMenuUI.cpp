#include "ui/MainMenuUI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/AppShell.h"
#include "platform/storage/StorageModule.h"
#include "rewards/DailyRewardsInitialise.h"
#include "services/Analytics.h"
#include "shared/EngineStatics.h"
#include "ui/BackKey.h"
#include "ui/SettingsUI.h"

namespace brisal {

namespace {
bool s_saveWarningShown = false;
}  // namespace

void MainMenuUI::OnStart() {
    DailyRewardsInitialise::FetchWorldTime();
    // The menu's own sources follow the stored sound-effects switch from the first frame.
    SettingsUI::ProcessAllAudioComponents();
    ShowSaveWarningOnce();
    if (_settingsButton)
        settingsClickId_ = _settingsButton->onClick.Connect([this] { OnSettingsButtonClicked(); });
}

// The log has said why already (a full disk, a folder that cannot be written); the player is
// told once a session, on the first menu they see.
void MainMenuUI::ShowSaveWarningOnce() {
    if (Object* banner = _saveWarning.Get()) banner->SetActive(false);
    if (ProgressCanBeSaved() || s_saveWarningShown) return;
    EngineStatics::ResetAtTeardown(&s_saveWarningShown, [] { s_saveWarningShown = false; });
    s_saveWarningShown = true;
    Log::Warning("MainMenu: progress cannot be saved this session; the player is told");
    if (Object* banner = _saveWarning.Get()) banner->SetActive(true);
}

void MainMenuUI::EnterMainMenu(const std::string& from, bool loadScene) {
    if (loadScene) Engine::Get().scenes().LoadScene(kSceneName, LoadSceneMode::Single);
    Analytics::OnEnteredScreen(kSceneName, from, "none");
}

void MainMenuUI::OnDestroy() {
    if (_settingsButton && settingsClickId_) _settingsButton->onClick.Disconnect(settingsClickId_);
}

void MainMenuUI::OnSettingsButtonClicked() {
    Object* menu = _menuObject ? _menuObject.Get() : &object();
    Ref<Object> shown(menu);
    menu->SetActive(false);
    SettingsUI::OnSettingsButtonPressed("MainMenu", [shown] {
        if (Object* o = shown.Get()) o->SetActive(true);
    });
}

void MainMenuUI::OnUpdate() {
    if (Engine::Get().scenes().sceneCount() > 1 || SettingsUI::IsOpen()) return;
    if (!_quitAppPopup || _quitAppPopup->IsShown()) return;
    if (!TakeBackKey()) return;
    _quitAppPopup->ActivateSimple(
        [] {
            Log::Info("Quitting app");
            QuitApplication();
        },
        nullptr);
}

void RegisterMainMenuType() {
    TypeRegistry::Get()
        .Component<MainMenuUI>("MainMenuUI")
        .Field("_quitAppPopup", &MainMenuUI::_quitAppPopup)
        .Field("_settingsButton", &MainMenuUI::_settingsButton)
        .Field("_menuObject", &MainMenuUI::_menuObject)
        .Field("_saveWarning", &MainMenuUI::_saveWarning)
        .Method("OnSettingsButtonClicked", &MainMenuUI::OnSettingsButtonClicked);
}

}  // namespace brisal
