#pragma once
// The game's one-off sounds that belong to no object of their own: the click of every button, a
// coin or pickup taken, the ship hit and the ship's death. One player, kept across scene loads,
// plays them as overlapping one-shots, so a burst of coins does not cut its own sounds short.
// Nothing plays while sound effects are off: the player asks the setting at each sound, and the
// settings overlay switches its source off with every other.
//
//   SoundEffects::Play(SoundEffects::kCoin);
//
// The click of every button comes from the UI's buttonClicked announcement, so a button added to
// any screen clicks without code of its own. Before Initialise (a screen tested on its own) every
// call is a quiet no-op.

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class SoundEffects : public Component {
public:
    static constexpr const char* kObjectName = "Sound Effects";
    static constexpr const char* kUIClick = "Audio/UIClick";
    static constexpr const char* kCoin = "Audio/Coin";
    static constexpr const char* kPickup = "Audio/Pickup";
    static constexpr const char* kShipHit = "Audio/Hit";
    static constexpr const char* kShipDeath = "Audio/Death";

    // Makes the player once (on an object kept across scene loads); later calls do nothing.
    static void Initialise();
    static SoundEffects* Get();
    // One overlapping play of a clip at volume x its own level; false when nothing was played
    // (sound effects off, no player, the source switched off).
    static bool Play(const std::string& clip, float volume = 1.f);

    // What was played last and how often, for the log and tests.
    const std::string& lastClip() const { return lastClip_; }
    int playCount() const { return playCount_; }
    AudioSource* source() const { return source_.Get(); }

    void OnDestroy() override;

private:
    Ref<AudioSource> source_;
    std::string lastClip_;
    int playCount_ = 0;
    int clickSubscription_ = 0;
};

}  // namespace brisal
