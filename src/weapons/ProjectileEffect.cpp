/*
 * Spawns and hands back the pooled visuals around a projectile's flight. Enabling attaches the
 * flying visual and fires the muzzle flash, OnImpact adds the impact flash once per flight, and
 * both OnImpact and OnDisable let the visual go through ReleaseVisual, whichever comes first.
 */
#include "weapons/ProjectileEffect.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "shared/GameObjectManager.h"

namespace brisal {
namespace {

// The rotation that carries world up onto n.
Quat FromUpTo(const Vec3& n) {
    const float len = glm::length(n);
    // Written as a negation so that a NaN length is caught along with zero; both give no rotation.
    if (!(len > 0)) return Quat(1, 0, 0, 0);
    return glm::rotation(Vec3(0, 1, 0), n / len);
}

}  // namespace

void ProjectileEffect::OnEnable() {
    hasCollided = false;
    const Vec3 at = transform().position();
    const Quat facing = transform().rotation();
    if (particleVisualTemplate) {
        _visual = Ref<Object>(GameObjectManager::Spawn(particleVisualTemplate, at, facing, &transform()));
        if (_visual) GameObjectManager::StartRecycledParticleSystems(_visual.Get());
    }
    if (muzzleFlashTemplate) {
        // The flash faces back along the shot.
        const Quat back = facing * glm::angleAxis(glm::radians(180.f), Vec3(1, 0, 0));
        if (Object* flash = GameObjectManager::Spawn(muzzleFlashTemplate, at, back)) {
            GameObjectManager::StartRecycledParticleSystems(flash);
            GameObjectManager::Despawn(flash, kMuzzleSeconds);
        }
    }
}

void ProjectileEffect::OnImpact(Object& struck, const Vec3& normal) {
    if (hasCollided) return;
    hasCollided = true;
    impactNormal = normal;
    if (impactTemplate) {
        if (Object* fx = GameObjectManager::Spawn(impactTemplate, transform().position(), FromUpTo(normal))) {
            GameObjectManager::StartRecycledParticleSystems(fx);
            GameObjectManager::Despawn(fx, kImpactSeconds);
        }
    }
    if (struck.CompareTag("Destructible")) Destroy(&struck);
    ReleaseVisual(kVisualFadeSeconds);
}

// The visual leaves the projectile first, so a parked projectile never carries a live effect.
void ProjectileEffect::ReleaseVisual(float delay) {
    Object* visual = _visual.Get();
    // Forgetting the visual here makes a second release do nothing: when the projectile is
    // disabled after a hit, the 3 second fade already under way is not cut short.
    _visual.Reset();
    if (!visual || GameObjectManager::IsInPool(visual)) return;
    visual->transform().SetParent(nullptr, true);
    GameObjectManager::DespawnNextFrame(visual, delay);
}

// Covers a projectile retired without a hit, whose visual is still attached and goes without a
// fade.
void ProjectileEffect::OnDisable() {
    ReleaseVisual(0);
}

}  // namespace brisal
