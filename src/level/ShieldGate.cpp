/*
 * Restores shield to a ship that enters the trigger and protects it while it stays inside.
 * Entering records the ship in _inside, and Leave undoes the protection and the effect, whether
 * the ship flies out or the gate is disabled around it.
 */
#include "level/ShieldGate.h"

#include <algorithm>

#include "level/BoostGate.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"

namespace brisal {

float powerBank::RegeneratedShield(float shield, float maxShield) {
    // With a maximum of 100, a shield of 30 becomes 80 and one of 70 becomes 100. The outer max
    // keeps a shield that is already above the maximum, say 120, from being lowered.
    return std::max(shield, std::min(shield + maxShield * 0.5f, maxShield));
}

void powerBank::OnTriggerEnter(Collider& other) {
    Player* ship = ShipOf(other);
    if (!ship || ship->isDead) return;
    ship->shield = RegeneratedShield(ship->shield, ship->maxShield);
    ship->SetInvulnerable(Player::Invulnerability::ShieldGate, true);
    ship->OnEvent(Player::EnteredShieldGates);
    _inside = Ref<Player>(ship);
    // A repeated entry while the effect is still showing does not spawn a second one.
    if (ship->regenerationTemplate && !powerEffect) {
        Transform& at = ship->transform();
        Object* fx = GameObjectManager::Spawn(ship->regenerationTemplate, at.position(), at.rotation(), &at);
        if (fx) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            powerEffect = Ref<Object>(fx);
        }
    }
    PlayGateSound(*this);
    Log::Info("Shield gate: shield {} of {}", ship->shield, ship->maxShield);
}

void powerBank::OnTriggerExit(Collider& other) {
    Player* ship = ShipOf(other);
    // Once Leave has emptied _inside, a late exit event changes nothing.
    if (ship && ship == _inside.Get()) Leave(*ship);
}

void powerBank::OnDisable() {
    if (Player* ship = _inside.Get())
        Leave(*ship);
    else if (Object* fx = powerEffect.Get())
        GameObjectManager::TryDespawn(fx);
    powerEffect.Reset();
}

void powerBank::Leave(Player& ship) {
    ship.OnEvent(Player::ExitedShieldGates);
    ship.SetInvulnerable(Player::Invulnerability::ShieldGate, false);
    if (Object* fx = powerEffect.Get()) GameObjectManager::TryDespawn(fx);
    powerEffect.Reset();
    _inside.Reset();
}

}  // namespace brisal
