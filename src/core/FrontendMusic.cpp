#include "core/FrontendMusic.h"

#include "persistence/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shared/SingleInstance.h"

namespace brisal {

FrontendMusic* FrontendMusic::Get() {
    return SingleInstance<FrontendMusic>::Get();
}

bool FrontendMusic::IsPlaying() const {
    const AudioSource* source = m_xAudioSource.Get();
    return source && source->IsPlaying() && !source->mute;
}

void FrontendMusic::OnCreate() {
    // A duplicate destroys its object, but still takes its source like the first one.
    SingleInstance<FrontendMusic>::Claim(*this);
    m_xAudioSource = GetComponent<AudioSource>();
    if (!m_xAudioSource) {
        Log::Error("FrontendMusic on \"{}\": no AudioSource on the object", name());
        return;
    }
    m_xAudioSource->SetIgnoreListenerVolume(true);
}

void FrontendMusic::OnStart() {
    // Made while a screen is already showing (start-up, a menu opened first in a test): no scene
    // change announces that screen, so it is taken as the first one.
    const Scene* active = Engine::Get().scenes().GetActiveScene();
    m_bInFrontend = !active || active->name() != kLevelScene;
    ApplyMusicSetting();
    audioCallbackId_ = SaveDataManager::RegisterAudioSettingsChangedCallback([this] { ApplyMusicSetting(); });
    sceneSubscription_ = Engine::Get().scenes().activeSceneChanged.Connect([this](Scene*, Scene* now) {
        if (now) OnActiveSceneChanged(now->name());
    });
    subscribed_ = true;
}

void FrontendMusic::OnDestroy() {
    if (!subscribed_) return;
    SaveDataManager::UnregisterAudioSettingsChangedCallback(audioCallbackId_);
    Engine::Get().scenes().activeSceneChanged.Disconnect(sceneSubscription_);
}

// Muted exactly while music is off; stopped too, so switching it on starts the tune afresh.
void FrontendMusic::ApplyMusicSetting() {
    AudioSource* source = m_xAudioSource.Get();
    if (!source) return;
    const bool on = SaveDataManager::IsMusicEnabled();
    source->SetMute(!on);
    if (!on)
        source->Stop();
    else if (m_bInFrontend && !source->IsPlaying())
        source->Play();
}

void FrontendMusic::OnActiveSceneChanged(const std::string& sceneName) {
    AudioSource* source = m_xAudioSource.Get();
    m_bInFrontend = sceneName != kLevelScene;
    if (!source) return;
    if (!m_bInFrontend)
        source->Stop();
    else if (!source->IsPlaying() && SaveDataManager::IsMusicEnabled())
        source->Play();
}

}  // namespace brisal
