#pragma once
// The menu music player, one per process and kept across scene loads: it plays while the menus
// are shown, stops in the level scene "Main", and follows the music setting.

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace brisal {

class FrontendMusic : public Component {
public:
    bool m_bInFrontend = true;

    static FrontendMusic* Get();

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
