#pragma once
// The menu music player, one per process and kept across scene loads (made at start-up from
// "GameData/FrontendMusic"): it plays while the menus are shown, stops in the level scene "Main"
// (where the camera plays the level's tune), and follows the music switch: off stops it, on
// starts it again from the top when a menu is showing.

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace brisal {

class FrontendMusic : public Component {
public:
    static constexpr const char* kLevelScene = "Main";

    bool m_bInFrontend = true;

    static FrontendMusic* Get();

    AudioSource* source() const { return m_xAudioSource.Get(); }
    bool IsPlaying() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ApplyMusicSetting();
    void OnActiveSceneChanged(const std::string& sceneName);

    Ref<AudioSource> m_xAudioSource;
    int audioCallbackId_ = 0;
    int sceneSubscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace brisal
