/*
 * Turns the two stored volume percentages into sound and keeps the sliders in step with them. A
 * slider move is stored in the preferences, then applied to the listener and the music sources,
 * then shown as a number, and both later steps read the preferences back instead of the slider.
 * Applying is static, so it also works without the section, as when the overlay's effects switch
 * is flipped.
 */
#include "ui/SettingsVolumeSection.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "shared/PlayerPreferences.h"

namespace brisal {

void SettingsVolumeSection::ApplyStoredVolumes() {
    Engine& engine = Engine::Get();
    // The preferences hold whole percentages and the audio takes a fraction: 75 becomes 0.75.
    const float effects = static_cast<float>(PlayerPreferences::EffectsVolume()) / 100.f;
    const float music = static_cast<float>(PlayerPreferences::MusicVolume()) / 100.f;
    // Without an audio module or an open device the listener step is skipped, while the music
    // sources below still get their volume.
    if (AudioModule* audio = engine.GetSystem<AudioModule>(); audio && audio->device())
        audio->device()->SetListenerVolume(effects);
    SceneManager& scenes = engine.scenes();
    std::vector<Scene*> all;
    for (int i = 0; i < scenes.sceneCount(); ++i) all.push_back(scenes.GetSceneAt(i));
    all.push_back(scenes.KeptScene());
    for (Scene* scene : all) {
        if (!scene) continue;
        for (Object* root : scene->GetRootObjects())
            for (AudioSource* source : root->GetComponentsInChildren<AudioSource>(true))
                if (source->ignoreListenerVolume) source->SetVolume(music);
    }
}

void SettingsVolumeSection::OnStart() {
    if (Slider* s = _musicSlider.Get()) {
        // The stored value is set silently and before the handler is connected, so opening the
        // overlay does not write the preference back.
        s->SetValueWithoutNotify(static_cast<float>(PlayerPreferences::MusicVolume()));
        musicId_ = s->onValueChanged.Connect([this](float v) {
            // The slider gives a float, and rounding to the nearest whole number stores 49.6 as 50
            // where a plain cast would give 49.
            PlayerPreferences::SetMusicVolume(static_cast<int>(std::lround(v)));
            ApplyStoredVolumes();
            ShowValues();
        });
    }
    if (Slider* s = _effectsSlider.Get()) {
        s->SetValueWithoutNotify(static_cast<float>(PlayerPreferences::EffectsVolume()));
        effectsId_ = s->onValueChanged.Connect([this](float v) {
            PlayerPreferences::SetEffectsVolume(static_cast<int>(std::lround(v)));
            ApplyStoredVolumes();
            ShowValues();
        });
    }
    ShowValues();
}

// Shows what the preferences return, so the number is the value in force even if it differs from
// the slider's.
void SettingsVolumeSection::ShowValues() {
    if (Text* t = _musicValueText.Get()) t->SetText(std::to_string(PlayerPreferences::MusicVolume()));
    if (Text* t = _effectsValueText.Get()) t->SetText(std::to_string(PlayerPreferences::EffectsVolume()));
}

void SettingsVolumeSection::OnDestroy() {
    // An id of 0 means the slider was never connected. The handlers capture this, so they must not
    // stay on a slider that outlives the section.
    if (Slider* s = _musicSlider.Get(); s && musicId_) s->onValueChanged.Disconnect(musicId_);
    if (Slider* s = _effectsSlider.Get(); s && effectsId_) s->onValueChanged.Disconnect(effectsId_);
}

void RegisterSettingsVolumeSectionType() {
    TypeRegistry::Get()
        .Component<SettingsVolumeSection>("SettingsVolumeSection")
        .Field("_musicSlider", &SettingsVolumeSection::_musicSlider)
        .Field("_effectsSlider", &SettingsVolumeSection::_effectsSlider)
        .Field("_musicValueText", &SettingsVolumeSection::_musicValueText)
        .Field("_effectsValueText", &SettingsVolumeSection::_effectsValueText);
}

}  // namespace brisal
