// The parts of the ship that a pickup changes but other parts own: the missile and bomb launchers
// and slow motion. Every pickup effect on them goes through these few functions, so when the
// launchers take a type and a stock from outside, only this file changes.
//
// Until then the pickups keep the missile and bomb types the ship flies with themselves (the
// launchers read the ship's own type at each set-up), and ammunition for the launchers and gems
// are reported without changing a stock.

#include <algorithm>

#include "pickups/PlayerPickup.h"
#include "platform/engine/Log.h"
#include "ship/Player.h"
#include "ship/SlowMotion.h"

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

void PlayerPickup::SetMissileType(PersistentData::MISSILE_TYPE type) { _missileType = type; }

void PlayerPickup::SetBombType(PersistentData::BOMB_TYPE type) { _bombType = type; }

void PlayerPickup::AddMissiles(int count) { Log::Info("Missile ammunition picked up: {}", count); }

void PlayerPickup::AddBombs(int count) { Log::Info("Bomb ammunition picked up: {}", count); }

// The store holds at most its capacity (incDuration keeps it there).
void PlayerPickup::AddSlowMotionTime(float seconds) {
    if (SlowMotion* slowMotion = SlowMotion::instance()) slowMotion->incDuration(seconds);
}

}  // namespace brisal
