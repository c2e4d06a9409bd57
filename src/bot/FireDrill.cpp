/*
 * At the end of each frame with a living, unpaused user ship, this renews its protection, trigger
 * and ammunition, scans the enemies ahead and moves the ship onto the nearest one's x.
 * wasFlashing_ carries the last frame's result, so overlapping hit flashes log one line between
 * them.
 */
#include "bot/FireDrill.h"

#include <cmath>
#include <memory>

#include "enemies/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "ship/Player.h"
#include "weapons/Guns.h"

namespace brisal {

void FireDrill::OnFrameEnd() {
    Player* ship = Player::UserPlayer();
    if (!ship || ship->IsBeingDestroyed() || ship->isDead || ship->isPaused) return;
    ship->setIndestructable(true);
    ship->enableShooting(true);
    if (Guns* guns = ship->GetComponent<Guns>()) guns->totalBullets = guns->capacity;

    const Vec3 at = ship->transform().position();
    const Enemy* nearest = nullptr;
    bool flashing = false;
    for (const Enemy* e : engine_.FindObjectsOfType<Enemy>()) {
        const float ahead = e->transform().position().z - at.z;
        // Distance is measured along z alone: with the ship at z 100, enemies from 101 to 125
        // count.
        if (e->isDead || ahead < 1.f || ahead > kReach) continue;
        flashing = flashing || e->IsHitFlashing();
        if (!nearest || ahead < nearest->transform().position().z - at.z) nearest = e;
    }
    if (flashing && !wasFlashing_)
        Log::Info("Fire drill: {} flashes from a hit at frame {}", nearest ? nearest->name() : "an enemy",
                  engine_.clock().frameCount);
    wasFlashing_ = flashing;
    if (nearest) {
        Vec3 lined = at;
        lined.x = nearest->transform().position().x;
        ship->transform().SetPosition(lined);
    }
}

FireDrill& InstallFireDrill(Engine& engine) {
    // A second call returns the installed drill, so the ship is not driven twice a frame.
    if (FireDrill* existing = engine.GetSystem<FireDrill>()) return *existing;
    return *engine.AddSystem(std::make_unique<FireDrill>(engine));
}

}  // namespace brisal
