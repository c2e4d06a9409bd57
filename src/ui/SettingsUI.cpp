/*
 * Runs the settings overlay from opening to closing. A screen calls the static opener, which keeps
 * its callback and the active scene's name in statics, since the component exists only once the
 * scene has loaded on top. The component then reads the switches from the save, connects its
 * buttons and writes every flip back at once, but asks for the save itself only on closing.
 * Closing runs the callback, unloads the scene and clears the open flag.
 */
#include "ui/SettingsUI.h"

#include "persistence/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/services/AppShell.h"
#include "services/Analytics.h"
#include "shared/EngineStatics.h"
#include "ui/BackKey.h"
#include "ui/SettingsKeysSection.h"
#include "ui/SettingsVolumeSection.h"

namespace brisal {

// These are static because they are filled before the overlay's component exists and must last
// until it closes.
std::string SettingsUI::s_previousScene;
std::function<void()> SettingsUI::s_onReturnToPreviousScene;
bool SettingsUI::s_open = false;

// Either test is enough: the flag covers an overlay that has been asked for, and the scene lookup
// covers one whose flag is already cleared while its unload is still pending.
bool SettingsUI::IsOpen() {
    return s_open || Engine::Get().scenes().GetSceneByName(kSceneName) != nullptr;
}

void SettingsUI::OnSettingsButtonPressed(const std::string& fromScreen, std::function<void()> cb) {
    if (IsOpen()) {
        Log::Info("Settings: already open (asked from {})", fromScreen);
        return;
    }
    SceneManager& scenes = Engine::Get().scenes();
    // Stored only after the check above, so an ignored second call cannot replace the callback of
    // the screen that is waiting for its return.
    s_onReturnToPreviousScene = std::move(cb);
    Scene* active = scenes.GetActiveScene();
    s_previousScene = active ? active->name() : std::string();
    s_open = true;
    // The statics outlive the engine, so its teardown clears them; otherwise a later start could
    // find the overlay marked open, or hold a callback into objects that are gone.
    EngineStatics::ResetAtTeardown(&s_open, [] {
        s_open = false;
        s_previousScene.clear();
        s_onReturnToPreviousScene = nullptr;
    });
    scenes.LoadScene(kSceneName, LoadSceneMode::Additive);
    Analytics::OnEnteredScreen(kSceneName, fromScreen, "none");
}

// Switched off and muted: a source that is off cannot start on activation, and a muted one stays
// silent even when code plays it directly. The objects kept across scene loads (the one-off
// sounds, the pool's parked effects) are a scene of their own here.
void SettingsUI::ProcessAllAudioComponents() {
    const bool on = SaveDataManager::IsSFXEnabled();
    SceneManager& scenes = Engine::Get().scenes();
    std::vector<Scene*> all;
    for (int i = 0; i < scenes.sceneCount(); ++i) all.push_back(scenes.GetSceneAt(i));
    // The kept scene is added by hand because the indexed loop covers just the loaded ones; the
    // null check below also covers a missing kept scene.
    all.push_back(scenes.KeptScene());
    for (Scene* scene : all) {
        if (!scene) continue;
        for (Object* root : scene->GetRootObjects())
            for (AudioSource* source : root->GetComponentsInChildren<AudioSource>(true)) {
                // Music sources are passed over here and get their level from the stored volumes
                // applied at the end.
                if (source->ignoreListenerVolume) continue;
                source->SetEnabled(on);
                source->SetMute(!on);
            }
    }
    SettingsVolumeSection::ApplyStoredVolumes();
}

// Only the first enable reads the save. Enabling the object again later keeps the changed flag, so
// a flip made before it still leads to a save on closing.
void SettingsUI::OnEnable() {
    if (!firstEnable_) return;
    firstEnable_ = false;
    m_bSettingsChanged = false;
    m_bMusicEnabled = SaveDataManager::IsMusicEnabled();
    m_bSFXEnabled = SaveDataManager::IsSFXEnabled();
    ShowSwitches();
}

void SettingsUI::OnStart() {
    Bind(m_xBackButton, &SettingsUI::OnBackButtonClicked);
    Bind(m_xMusicButton, &SettingsUI::OnMusicButtonClicked);
    Bind(m_xSFXButton, &SettingsUI::OnSFXButtonClicked);
    Bind(m_xCreditsButton, &SettingsUI::OnCreditsButtonClicked);
    // The close button shares the toggle with the button that opens the credits, so a click on
    // either one flips the panel.
    Bind(m_xCreditsCloseButton, &SettingsUI::OnCreditsButtonClicked);
    Bind(m_xPrivacyPolicyButton, &SettingsUI::OnPrivacyPolicyButtonClicked);
    Bind(m_xTermsButton, &SettingsUI::OnTermsButtonClicked);
}

// An unset button is skipped, so a scene may leave out any of them. The connection id is kept with
// a Ref to its button because the handler captures this and has to be removed before the component
// goes.
void SettingsUI::Bind(ComponentRef<Button>& button, void (SettingsUI::*handler)()) {
    if (!button) return;
    const int id = button->onClick.Connect([this, handler] { (this->*handler)(); });
    connections_.emplace_back(Ref<Button>(button.Get()), id);
}

// The keys panel takes the back key first: it cancels a key being chosen or closes that panel.
void SettingsUI::OnUpdate() {
    if (!TakeBackKey()) return;
    if (SettingsKeysSection* keys = GetComponent<SettingsKeysSection>(); keys && keys->TakeBack()) return;
    OnBackButtonClicked();
}

void SettingsUI::OnDestroy() {
    // A button may be destroyed before this component; its Ref then gives null and there is
    // nothing left to disconnect.
    for (auto& [button, id] : connections_)
        if (Button* b = button.Get()) b->onClick.Disconnect(id);
    connections_.clear();
    // Unloaded by any way (a scene change under it included): the next open starts afresh.
    s_open = false;
}

void SettingsUI::OnBackButtonClicked() {
    if (closing_) return;  // the unload takes until the frame's end; a second tap does nothing
    closing_ = true;
    if (m_bSettingsChanged) SaveDataManager::RequestSave();
    // The callback is moved to a local and the static emptied before the call, so it runs at most
    // once. It runs while the open flag is still set, so a request from inside it to open the
    // settings is ignored.
    std::function<void()> back = std::move(s_onReturnToPreviousScene);
    s_onReturnToPreviousScene = nullptr;
    if (back) back();
    Engine::Get().scenes().UnloadSceneAsync(kSceneName);
    s_open = false;
    Analytics::OnEnteredScreen(s_previousScene, kSceneName, "none");
}

void SettingsUI::OnMusicButtonClicked() {
    m_bMusicEnabled = !m_bMusicEnabled;
    m_bSettingsChanged = true;
    SaveDataManager::SetMusicEnabled(m_bMusicEnabled);
    ShowSwitches();
}

void SettingsUI::OnSFXButtonClicked() {
    m_bSFXEnabled = !m_bSFXEnabled;
    m_bSettingsChanged = true;
    // The new state has to be stored before the sources are processed, because that pass reads it
    // from the save data and not from this member.
    SaveDataManager::SetSFXEnabled(m_bSFXEnabled);
    ShowSwitches();
    ProcessAllAudioComponents();
}

void SettingsUI::OnCreditsButtonClicked() {
    if (Object* panel = m_xCreditsPanel.Get()) panel->SetActive(!panel->activeSelf());
}

void SettingsUI::OnPrivacyPolicyButtonClicked() {
    OpenUrl(m_sPrivacyPolicyURL);
}
void SettingsUI::OnTermsButtonClicked() {
    OpenUrl(m_sTermsURL);
}

// Each target is checked on its own, so a scene with only the pictures or only the texts works
// too.
void SettingsUI::ShowSwitches() {
    if (m_xMusicButtonImage) m_xMusicButtonImage->SetSpriteIndex(m_bMusicEnabled ? 1 : 0);
    if (m_xSFXButtonImage) m_xSFXButtonImage->SetSpriteIndex(m_bSFXEnabled ? 1 : 0);
    if (m_xMusicStateText) m_xMusicStateText->SetText(m_bMusicEnabled ? "ON" : "OFF");
    if (m_xSFXStateText) m_xSFXStateText->SetText(m_bSFXEnabled ? "ON" : "OFF");
}

void RegisterSettingsType() {
    TypeRegistry::Get()
        .Component<SettingsUI>("SettingsUI")
        .Field("m_xCreditsPanel", &SettingsUI::m_xCreditsPanel)
        .Field("m_xMusicButtonImage", &SettingsUI::m_xMusicButtonImage)
        .Field("m_xSFXButtonImage", &SettingsUI::m_xSFXButtonImage)
        .Field("m_xMusicStateText", &SettingsUI::m_xMusicStateText)
        .Field("m_xSFXStateText", &SettingsUI::m_xSFXStateText)
        .Field("m_sPrivacyPolicyURL", &SettingsUI::m_sPrivacyPolicyURL)
        .Field("m_sTermsURL", &SettingsUI::m_sTermsURL)
        .Field("m_xBackButton", &SettingsUI::m_xBackButton)
        .Field("m_xMusicButton", &SettingsUI::m_xMusicButton)
        .Field("m_xSFXButton", &SettingsUI::m_xSFXButton)
        .Field("m_xCreditsButton", &SettingsUI::m_xCreditsButton)
        .Field("m_xCreditsCloseButton", &SettingsUI::m_xCreditsCloseButton)
        .Field("m_xPrivacyPolicyButton", &SettingsUI::m_xPrivacyPolicyButton)
        .Field("m_xTermsButton", &SettingsUI::m_xTermsButton)
        .Method("OnBackButtonClicked", &SettingsUI::OnBackButtonClicked)
        .Method("OnMusicButtonClicked", &SettingsUI::OnMusicButtonClicked)
        .Method("OnSFXButtonClicked", &SettingsUI::OnSFXButtonClicked)
        .Method("OnCreditsButtonClicked", &SettingsUI::OnCreditsButtonClicked);
}

}  // namespace brisal
