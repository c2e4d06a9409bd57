/*
 * Gives the three abilities one interface over the launchers on the player's ship. Each call looks
 * the ship up again, so nothing here holds on to a launcher after its ship is gone. A use passes
 * the slow-motion check, goes to the matching launcher, and raises the shared signal only when
 * that launcher reports success.
 */
#include "weapons/Abilities.h"

#include "platform/engine/Engine.h"
#include "platform/input/KeyCodes.h"
#include "shared/EngineStatics.h"
#include "shared/KeyBindings.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "weapons/Airstrike.h"
#include "weapons/BombLauncher.h"
#include "weapons/MissileLauncher.h"

namespace brisal {
namespace {

// A dead ship or one being destroyed counts as no ship, so every ability then launches nothing and
// has 0 remaining.
Player* Ship() {
    Player* p = Player::UserPlayer();
    return p && !p->IsBeingDestroyed() && !p->isDead ? p : nullptr;
}

}  // namespace

MissileLauncher* Abilities::Missiles() {
    Player* p = Ship();
    return p ? p->m_xMissileLauncher.Get() : nullptr;
}

BombLauncher* Abilities::Bombs() {
    Player* p = Ship();
    return p ? p->m_xBombLauncher.Get() : nullptr;
}

Airstrike* Abilities::Airstrikes() {
    Player* p = Ship();
    return p ? p->GetComponent<Airstrike>() : nullptr;
}

Signal<int>& Abilities::Used() {
    static Signal<int> used;
    // The signal is a function static and outlives the engine, so teardown drops its listeners
    // before their objects are left behind.
    EngineStatics::ResetAtTeardown(&used, [] { used.Clear(); });
    return used;
}

// Launches without the slow-motion check, which is made in Use. False covers a missing ship or
// launcher as well as a launcher that refused.
bool Abilities::Launch(Ability ability) {
    bool launched = false;
    switch (ability) {
        case Bomb:
            if (BombLauncher* b = Bombs()) launched = b->OnBombLauncher();
            break;
        case Missile:
            if (MissileLauncher* m = Missiles()) launched = m->OnShootMissile();
            break;
        case AirstrikeAbility:
            if (Airstrike* a = Airstrikes()) launched = a->OnAirstrike();
            break;
        default:
            break;
    }
    if (launched) Used().Raise(static_cast<int>(ability));
    return launched;
}

bool Abilities::Use(Ability ability) {
    // The check comes first, so outside slow motion the launcher is not even asked.
    return SlowMotion::isSlowMotionActive() && Launch(ability);
}

int Abilities::Remaining(Ability ability) {
    switch (ability) {
        case Bomb:
            return Bombs() ? Bombs()->totalBullets : 0;
        case Missile:
            return Missiles() ? Missiles()->totalBullets : 0;
        case AirstrikeAbility:
            return Airstrikes() ? Airstrikes()->totalBullets : 0;
        default:
            return 0;
    }
}

namespace {

// Any value without a case of its own maps to the missile, which is why Key checks the range
// before calling this.
KeyAction ActionOf(Abilities::Ability ability) {
    switch (ability) {
        case Abilities::Bomb:
            return KeyAction::Bomb;
        case Abilities::AirstrikeAbility:
            return KeyAction::Airstrike;
        default:
            return KeyAction::Missile;
    }
}

}  // namespace

int Abilities::Key(Ability ability) {
    if (ability < 0 || ability >= Count) return 0;
    return KeyBindings::Key(ActionOf(ability));
}

int Abilities::GamepadButton(Ability ability) {
    switch (ability) {
        case Bomb:
            return keys::kGamepadY;
        case Missile:
            return keys::kGamepadX;
        case AirstrikeAbility:
            return keys::kGamepadRightShoulder;
        default:
            return 0;
    }
}

std::string Abilities::KeyLabel(Ability ability) {
    // An ability out of range gets an empty label instead of the name of key 0.
    if (ability < 0 || ability >= Count) return "";
    return KeyBindings::KeyName(Key(ability));
}

}  // namespace brisal
