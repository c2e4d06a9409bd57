/*
 * Fills the one shared type registry with the weapon components, calling a registration function
 * for some and binding the fields of two others directly through member pointers.
 */
#include "weapons/WeaponsTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "weapons/Airstrike.h"
#include "weapons/AutoFire.h"
#include "weapons/BombLauncher.h"
#include "weapons/Bullet.h"
#include "weapons/FireFormation.h"
#include "weapons/Guns.h"
#include "weapons/Highlighter.h"
#include "weapons/Missile.h"
#include "weapons/MissileLauncher.h"
#include "weapons/ProjectileEffect.h"

namespace brisal {

void RegisterWeaponsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    RegisterGunsFields();
    RegisterBulletFields();
    RegisterAutoFireFields();
    RegisterMissileFields();
    RegisterMissileLauncherFields();
    RegisterHighlighterFields();
    RegisterBombFields();
    RegisterAirstrikeFields();
    // The quoted name is separate from the member pointer, so renaming a member leaves its
    // registered name unchanged.
    r.Component<FireFormation>("FireFormation")
        .Field("fireFormation", &FireFormation::fireFormation)
        .Field("enableBehind", &FireFormation::enableBehind);
    // Only the three templates are bound here; impactNormal, hasCollided and IsPooled are left
    // out.
    r.Component<ProjectileEffect>("ProjectileEffect")
        .Field("particleVisualTemplate", &ProjectileEffect::particleVisualTemplate)
        .Field("muzzleFlashTemplate", &ProjectileEffect::muzzleFlashTemplate)
        .Field("impactTemplate", &ProjectileEffect::impactTemplate);
}

}  // namespace brisal
