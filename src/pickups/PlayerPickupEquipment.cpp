// The parts of the ship that a pickup changes but other parts own: the missile and bomb launchers
// and slow motion. Every pickup effect on them goes through these few functions.
//
// The pickups remember the missile and bomb type they gave (the launchers read the ship's own
// type again at each set-up) and hand it to the launcher at once; ammunition fills the launcher's
// stock up to its capacity.

#include <algorithm>

#include "pickups/PlayerPickup.h"
#include "platform/engine/Log.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"
#include "weapons/BombLauncher.h"
#include "weapons/MissileLauncher.h"

namespace brisal {

PersistentData::MISSILE_TYPE PlayerPickup::MissileType() const {
    if (_missileType) return *_missileType;
    const Player* ship = player();
    const int own = ship && ship->shipValues() ? ship->shipValues()->missileType : 0;
    return static_cast<PersistentData::MISSILE_TYPE>(std::clamp(own, 0, 2));
}

PersistentData::BOMB_TYPE PlayerPickup::BombType() const {
    if (_bombType) return *_bombType;
    const Player* ship = player();
    const int own = ship && ship->shipValues() ? ship->shipValues()->bombType : 0;
    return static_cast<PersistentData::BOMB_TYPE>(std::clamp(own, 0, 2));
}

void PlayerPickup::SetMissileType(PersistentData::MISSILE_TYPE type) {
    _missileType = type;
    if (Player* ship = player())
        if (MissileLauncher* launcher = ship->m_xMissileLauncher.Get()) launcher->type = type;
}

void PlayerPickup::SetBombType(PersistentData::BOMB_TYPE type) {
    _bombType = type;
    if (Player* ship = player())
        if (BombLauncher* launcher = ship->m_xBombLauncher.Get()) launcher->type = type;
}

void PlayerPickup::AddMissiles(int count) {
    Log::Info("Missile ammunition picked up: {}", count);
    if (Player* ship = player())
        if (MissileLauncher* launcher = ship->m_xMissileLauncher.Get()) launcher->incBullets(count);
}

void PlayerPickup::AddBombs(int count) {
    Log::Info("Bomb ammunition picked up: {}", count);
    if (Player* ship = player())
        if (BombLauncher* launcher = ship->m_xBombLauncher.Get()) launcher->incBullets(count);
}

// The store holds at most its capacity (incDuration keeps it there).
void PlayerPickup::AddSlowMotionTime(float seconds) {
    if (SlowMotion* slowMotion = SlowMotion::instance()) slowMotion->incDuration(seconds);
}

}  // namespace brisal
