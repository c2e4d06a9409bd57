/*
 * Steers and moves the missile once per physics step and keeps the ship's outer trigger informed
 * of it. Enabling registers it there and picks a new aim offset; disabling deregisters it. Each
 * step chooses an aim point, if there is one, turns towards it within the limit and then advances
 * along the new forward direction. Without an aim point it flies straight on.
 */
#include "enemies/EnemyMissile.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "shared/GameObjectManager.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"
#include "ship/SlowMotion.h"

namespace brisal {
namespace {

Vec3 RandomOnSphere() {
    for (;;) {
        const Vec3 v(Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f));
        const float l = glm::length(v);
        // Points outside the unit ball are thrown away, as keeping the cube's corners would favour
        // the diagonals: (1, 1, 0) has length 1.41 and is redrawn. Very short vectors are redrawn
        // too, so the division stays sound.
        if (l > 1e-3f && l <= 1.f) return v / l;
    }
}

PlayerOuterTrigger* OuterTrigger() {
    Player* p = Player::UserPlayer();
    return p && !p->IsBeingDestroyed() ? p->outerTrigger.Get() : nullptr;
}

}  // namespace

void EnemyMissile::OnEnable() {
    Bullet::OnEnable();
    if (PlayerOuterTrigger* outer = OuterTrigger()) outer->RegisterMissle(object());
    offset = RandomOnSphere() * kAimSphereRadius;
}

void EnemyMissile::OnDisable() {
    if (PlayerOuterTrigger* outer = OuterTrigger()) outer->Deregister(object());
}

void EnemyMissile::TurnTowards(const Vec3& dir, float maxDegrees) {
    const Quat current = transform().rotation();
    const Quat wanted = LookRotation(dir);
    const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(current) * wanted)));
    // The same rotation can be measured the long way round: 350 degrees becomes 10.
    const float a = angle > 180 ? 360 - angle : angle;
    if (a <= maxDegrees + 1e-4f) {
        transform().SetRotation(wanted);
        return;
    }
    // The fraction covers just the allowed turn: 10 degrees off with a limit of 2 gives 0.2. The
    // branch above has already dealt with an angle of zero.
    transform().SetRotation(glm::slerp(current, wanted, maxDegrees / a));
}

void EnemyMissile::OnFixedUpdate() {
    const float factor = SpeedFactor();
    const Vec3 here = transform().position();
    bool aim = false;
    Vec3 aimPoint(0.f);
    if (BulletIsDeactivated) {
        // For a level missile this point lies 45 degrees below; as it is taken afresh from the
        // current forward each step, the dive keeps steepening.
        aimPoint = here + transform().forward() + Vec3(0, -1, 0);
        aim = true;
    } else if (isHeatseeking) {
        // The ship is looked up where it is used: it may not exist yet, or no longer.
        if (Player* p = Player::UserPlayer(); p && !p->IsBeingDestroyed()) {
            aimPoint = p->transform().position() + offset;
            aim = true;
        }
    }
    // A missile pointing straight up would have its dive point on itself, and a zero vector cannot
    // be normalised.
    if (aim && glm::length(aimPoint - here) > 1e-5f) {
        lookDirection = glm::normalize(aimPoint - here);
        TurnTowards(lookDirection, kMaxTurnDegrees * factor);
    }
    transform().SetPosition(here + transform().forward() * (factor * moveSpeed * Time::fixedDeltaTime()));
}

bool EnemyMissile::TryAutoDestroy() {
    ShowExplosion();
    Retire();
    return true;
}

}  // namespace brisal
