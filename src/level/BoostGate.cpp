/*
 * Turns trigger contacts into a boost, a sound and entered or exited events on the ship. _inside
 * remembers the ship from entry on, so whichever comes first, flying out or the gate being
 * disabled, sends the exit event and clears it.
 */
#include "level/BoostGate.h"

#include "level/ShieldGate.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "shared/SoundSettings.h"
#include "ship/Player.h"
#include "ship/PlayerBoost.h"

namespace brisal {

Player* ShipOf(Collider& other) {
    if (!other.CompareTag("Player")) return nullptr;
    return other.GetComponentInParent<Player>();
}

void PlayGateSound(Component& gate) {
    AudioSource* sound = gate.GetComponentInChildren<AudioSource>();
    if (sound && sound->IsActiveAndEnabled() && SoundSettings::SoundEffectsEnabled()) sound->Play();
}

void boost::OnTriggerEnter(Collider& other) {
    Player* ship = ShipOf(other);
    // A dead ship gets no boost, event or sound, and is not recorded as inside.
    if (!ship || ship->isDead) return;
    PlayerBoost* booster = other.GetComponentInParent<PlayerBoost>();
    if (booster) booster->TriggerBoost(boostAmount, boostDuration);
    ship->OnEvent(Player::EnteredBoostGates);
    _inside = Ref<Player>(ship);
    PlayGateSound(*this);
}

void boost::OnTriggerExit(Collider& other) {
    Player* ship = ShipOf(other);
    // Only the ship recorded on entry is told it left; one that was dead on entering gets no exit
    // event.
    if (!ship || ship != _inside.Get()) return;
    ship->OnEvent(Player::ExitedBoostGates);
    _inside.Reset();
}

void boost::OnDisable() {
    if (Player* ship = _inside.Get()) ship->OnEvent(Player::ExitedBoostGates);
    _inside.Reset();
}

void RegisterPowerGateTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<boost>("boost")
        .Field("boostDuration", &boost::boostDuration)
        .Field("boostAmount", &boost::boostAmount);
    r.Component<powerBank>("powerBank");
}

}  // namespace brisal
