#pragma once
// The looks that travel with a projectile: a flying visual attached to it, a muzzle flash where it
// leaves and an impact flash where it strikes, all from the pool. The projectile (Bullet) tells it
// about its hit; the effect never retires the projectile itself.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class ProjectileEffect : public Component {
public:
    static constexpr float kMuzzleSeconds = 1.5f;
    static constexpr float kImpactSeconds = 5.f;
    static constexpr float kVisualFadeSeconds = 3.f;

    TemplateRef particleVisualTemplate;
    TemplateRef muzzleFlashTemplate;
    TemplateRef impactTemplate;
    Vec3 impactNormal{0.f, 1.f, 0.f};
    bool hasCollided = false;
    bool IsPooled = false;

    // The first hit only: the impact flash turned to the surface, the struck "Destructible" object
    // destroyed, the flying visual let go to fade out.
    void OnImpact(Object& struck, const Vec3& normal);

    void OnEnable() override;
    void OnDisable() override;

private:
    void ReleaseVisual(float delay);
    Ref<Object> _visual;
};

}  // namespace brisal
