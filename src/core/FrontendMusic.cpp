#include "core/FrontendMusic.h"

#include "shared/SingleInstance.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace brisal {

FrontendMusic* FrontendMusic::Get() { return SingleInstance<FrontendMusic>::Get(); }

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

void FrontendMusic::ApplyMusicSetting() {
    if (AudioSource* source = m_xAudioSource.Get()) source->SetMute(!SaveDataManager::IsMusicEnabled());
}

void FrontendMusic::OnActiveSceneChanged(const std::string& sceneName) {
    AudioSource* source = m_xAudioSource.Get();
    m_bInFrontend = sceneName != "Main";
    if (!source) return;
    if (!m_bInFrontend) source->Stop();
    else if (!source->IsPlaying()) source->Play();
}

}  // namespace brisal
