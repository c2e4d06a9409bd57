/*
 * Creates the one sound player, connects it to the UI's click signal and sends clips through its
 * single audio source. Play looks the instance up at every call, so callers hold no pointer to it.
 */
#include "shared/SoundEffects.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"
#include "shared/SingleInstance.h"
#include "shared/SoundSettings.h"

namespace brisal {

void SoundEffects::Initialise() {
    if (Get()) return;
    Object* holder = Engine::Get().CreateObject(kObjectName);
    SoundEffects* effects = holder->AddComponent<SoundEffects>();
    SingleInstance<SoundEffects>::Claim(*effects);
    effects->source_ = Ref<AudioSource>(holder->AddComponent<AudioSource>());
    // The UI system must exist by now for clicks to be heard. The handler captures nothing and
    // goes through the static Play.
    if (UiSystem* ui = UiSystem::Current())
        effects->clickSubscription_ = ui->buttonClicked.Connect([](Button&) { Play(kUIClick); });
}

SoundEffects* SoundEffects::Get() {
    return SingleInstance<SoundEffects>::Get();
}

bool SoundEffects::Play(const std::string& clip, float volume) {
    SoundEffects* effects = Get();
    AudioSource* source = effects ? effects->source_.Get() : nullptr;
    if (!source || !source->enabled() || source->mute || !SoundSettings::SoundEffectsEnabled()) return false;
    source->PlayOneShot(clip, volume);
    effects->lastClip_ = clip;
    ++effects->playCount_;
    return true;
}

void SoundEffects::OnDestroy() {
    // A zero id means nothing was connected, and the UI system may already be gone.
    if (UiSystem* ui = UiSystem::Current(); ui && clickSubscription_)
        ui->buttonClicked.Disconnect(clickSubscription_);
    clickSubscription_ = 0;
}

}  // namespace brisal
