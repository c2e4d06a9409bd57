#include "ui/PauseMenuUI.h"

#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "ship/Player.h"

namespace brisal {

void PauseMenuUI::OnStart() {
    ShowPanel(false);
    if (Button* b = m_xResumeButton.Get()) _resumeId = b->onClick.Connect([this] { Resume(); });
    if (Button* b = m_xQuitButton.Get()) _quitId = b->onClick.Connect([this] { QuitToMenu(); });
}

void PauseMenuUI::ShowPanel(bool show) {
    if (Object* panel = m_xPanel.Get(); panel && panel->activeSelf() != show) panel->SetActive(show);
}

bool PauseMenuUI::Pause(const char* why) {
    Player* ship = Player::UserPlayer();
    if (_pausedByPanel || !ship || ship->isDead || ship->isPaused) return false;
    Log::Info("Run paused ({})", why);
    ship->enableShooting(false);
    ship->pauseGame(true);
    _pausedByPanel = true;
    ShowPanel(true);
    return true;
}

void PauseMenuUI::Resume() {
    if (!_pausedByPanel) return;
    _pausedByPanel = false;
    ShowPanel(false);
    if (Player* ship = Player::UserPlayer(); ship && !ship->isDead) ship->pauseGame(false);
    Log::Info("Run resumed");
}

void PauseMenuUI::QuitToMenu() {
    Log::Info("Quitting the run to the main menu");
    _pausedByPanel = false;
    if (Player* ship = Player::UserPlayer()) ship->TransferCarriedCoinsToBank();
    if (SaveDataManager::Initialised()) SaveDataManager::RequestSave();
    Engine::Get().scenes().LoadScene("MainMenu", LoadSceneMode::Single);
}

void PauseMenuUI::OnUpdate() {
    if (!Engine::Get().GetSystem<InputModule>()) return;
    const InputSystem& in = Input().input();
    if (in.FocusLost()) Pause("focus lost");
    const bool toggle = in.BackPressed() || in.KeyDown(keys::kGamepadStart);
    // An overlay on top (the settings) has the keys: its back closes it, not the run too.
    SceneManager& scenes = Engine::Get().scenes();
    if (!toggle || scenes.GetSceneAt(scenes.sceneCount() - 1) != object().scene()) return;
    if (_pausedByPanel) Resume();
    else Pause("pause key");
}

void PauseMenuUI::OnDestroy() {
    if (Button* b = m_xResumeButton.Get(); b && _resumeId) b->onClick.Disconnect(_resumeId);
    if (Button* b = m_xQuitButton.Get(); b && _quitId) b->onClick.Disconnect(_quitId);
}

void RegisterPauseMenuUIType() {
    TypeRegistry::Get()
        .Component<PauseMenuUI>("PauseMenuUI")
        .Field("m_xPanel", &PauseMenuUI::m_xPanel)
        .Field("m_xResumeButton", &PauseMenuUI::m_xResumeButton)
        .Field("m_xQuitButton", &PauseMenuUI::m_xQuitButton);
}

}  // namespace brisal
