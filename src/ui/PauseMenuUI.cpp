#include "ui/PauseMenuUI.h"

#include <string>

#include "persistence/LifetimeRecords.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCodes.h"
#include "platform/ui/UiSystem.h"
#include "shared/KeyBindings.h"
#include "ship/Player.h"
#include "ui/BackKey.h"
#include "ui/MainMenuUI.h"
#include "ui/SettingsUI.h"

namespace brisal {

void PauseMenuUI::OnStart() {
    ShowPanel(false);
    const auto bind = [this](ComponentRef<Button>& button, void (PauseMenuUI::*handler)()) {
        if (Button* b = button.Get())
            _connections.emplace_back(Ref<Button>(b),
                                      b->onClick.Connect([this, handler] { (this->*handler)(); }));
    };
    bind(m_xResumeButton, &PauseMenuUI::Resume);
    bind(m_xSettingsButton, &PauseMenuUI::OnSettingsButtonClicked);
    bind(m_xQuitButton, &PauseMenuUI::OnQuitButtonClicked);
}

void PauseMenuUI::ShowPanel(bool show) {
    if (Object* panel = m_xPanel.Get(); panel && panel->activeSelf() != show) panel->SetActive(show);
}

// A flying ship, or one in its ready pause, is the panel's to pause: a dead one belongs to the
// post-game panel, one paused otherwise (the skip-tutorial popup) to whatever paused it.
bool PauseMenuUI::CanPause() const {
    const Player* ship = Player::UserPlayer();
    return !_quitting && !_pausedByPanel && ship && !ship->isDead &&
           (!ship->isPaused || ship->InReadyPause());
}

bool PauseMenuUI::Pause(const char* why) {
    if (!CanPause()) return false;
    Player* ship = Player::UserPlayer();
    _heldReadyPause = ship->InReadyPause();
    Log::Info("Run paused ({}{})", why, _heldReadyPause ? ", during the ready pause" : "");
    ship->enableShooting(false);
    if (_heldReadyPause)
        ship->HoldReadyPause();
    else
        ship->pauseGame(true);
    _pausedByPanel = true;
    ShowPanel(true);
    // A paused game may be closed from outside: the run's counters are kept now.
    StoreLifetimeRecords();
    return true;
}

// A pause taken during the ready pause gives the whole ready pause back, prompt and all.
void PauseMenuUI::Resume() {
    if (!_pausedByPanel || _quitting) return;
    _pausedByPanel = false;
    if (GenericPopupUI* popup = m_xQuitPopup.Get()) popup->Deactivate();
    ShowPanel(false);
    if (Player* ship = Player::UserPlayer(); ship && !ship->isDead) {
        if (_heldReadyPause)
            ship->RestartReadyPause();
        else
            ship->pauseGame(false);
    }
    _heldReadyPause = false;
    Log::Info("Run resumed");
}

// The overlay takes the panel's place; the run stays paused until the player resumes.
void PauseMenuUI::OnSettingsButtonClicked() {
    if (!_pausedByPanel || SettingsUI::IsOpen()) return;
    ShowPanel(false);
    Ref<PauseMenuUI> self(this);
    SettingsUI::OnSettingsButtonPressed("InGame", [self] {
        if (PauseMenuUI* pause = self.Get(); pause && pause->_pausedByPanel && !pause->_quitting)
            pause->ShowPanel(true);
    });
}

void PauseMenuUI::OnQuitButtonClicked() {
    if (!_pausedByPanel || _quitting) return;
    GenericPopupUI* popup = m_xQuitPopup.Get();
    if (!popup) {
        QuitToMenu();
        return;
    }
    const Player* ship = Player::UserPlayer();
    Ref<PauseMenuUI> self(this);
    popup->Activate1Arg(
        [self] {
            if (PauseMenuUI* pause = self.Get()) pause->QuitToMenu();
        },
        nullptr, std::to_string(ship ? ship->m_iCarriedCoins : 0));
}

void PauseMenuUI::QuitToMenu() {
    // A second confirmation before the menu has loaded (a double tap) banks nothing more.
    if (_quitting) return;
    _quitting = true;
    Log::Info("Quitting the run to the main menu");
    if (Player* ship = Player::UserPlayer()) ship->TransferCarriedCoinsToBank();
    if (SaveDataManager::Initialised()) SaveDataManager::RequestSave();
    StoreLifetimeRecords();
    MainMenuUI::EnterMainMenu("InGame");
}

bool PauseMenuUI::KeysBelongElsewhere() const {
    const GenericPopupUI* popup = m_xQuitPopup.Get();
    return SettingsUI::IsOpen() || (popup && popup->IsShown());
}

// The back key through the screens' one-taker rule, so a press that closes a popup or the overlay
// this frame does not also resume the run.
bool PauseMenuUI::TakePauseKey() const {
    const InputSystem& in = Input().input();
    const bool back = UiSystem::Current() ? TakeBackKey() : in.BackPressed();
    // Escape is the back key already; another pause key the player chose works beside it.
    const bool chosen = KeyBindings::Key(KeyAction::Pause) != scancodes::kEscape &&
                        KeyBindings::Pressed(in, KeyAction::Pause);
    return back || chosen || in.KeyDown(keys::kGamepadStart);
}

// Focus lost while the ship cannot be paused by the panel (its ready pause) pauses it as soon as
// it flies, so a run never starts flying in the background. A death drops the wish: the
// post-game panel holds the run then.
void PauseMenuUI::PauseOnFocusLoss() {
    const bool lost = Input().input().FocusLost();
    const Player* ship = Player::UserPlayer();
    if (lost && !Pause("focus lost") && ship && !ship->isDead && !_pausedByPanel) _pauseWhenFlying = true;
    if (!_pauseWhenFlying || lost) return;
    if (!ship || ship->isDead)
        _pauseWhenFlying = false;
    else if (!ship->isPaused)
        _pauseWhenFlying = !Pause("focus lost during the ready pause");
}

void PauseMenuUI::OnUpdate() {
    if (_quitting || !Engine::Get().GetSystem<InputModule>()) return;
    PauseOnFocusLoss();
    // Keys the panel cannot act on are left to the screens that can (the continue page's cover).
    if (KeysBelongElsewhere() || (!_pausedByPanel && !CanPause())) return;
    if (!TakePauseKey()) return;
    if (_pausedByPanel)
        Resume();
    else
        Pause("pause key");
}

void PauseMenuUI::OnDestroy() {
    for (auto& [button, id] : _connections)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    _connections.clear();
}

void RegisterPauseMenuUIType() {
    TypeRegistry::Get()
        .Component<PauseMenuUI>("PauseMenuUI")
        .Field("m_xPanel", &PauseMenuUI::m_xPanel)
        .Field("m_xResumeButton", &PauseMenuUI::m_xResumeButton)
        .Field("m_xSettingsButton", &PauseMenuUI::m_xSettingsButton)
        .Field("m_xQuitButton", &PauseMenuUI::m_xQuitButton)
        .Field("m_xQuitPopup", &PauseMenuUI::m_xQuitPopup)
        .Method("Resume", &PauseMenuUI::Resume)
        .Method("OnSettingsButtonClicked", &PauseMenuUI::OnSettingsButtonClicked)
        .Method("OnQuitButtonClicked", &PauseMenuUI::OnQuitButtonClicked);
}

}  // namespace brisal
