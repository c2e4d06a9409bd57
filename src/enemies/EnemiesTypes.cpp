/*
 * Tells the type registry which enemy components exist, under which names, and which of their
 * members can be reached by name. Each string is tied to a member pointer, so renaming a C++
 * member leaves the registered name as it is, while changing a string breaks the link with
 * templates that use it. Turret and UFO name Enemy as their base, and Enemy is registered before
 * them.
 */
#include "enemies/EnemiesTypes.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyMissile.h"
#include "enemies/Switch.h"
#include "enemies/Turret.h"
#include "enemies/UFO.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

void RegisterEnemiesTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<Enemy>("Enemy")
        .Field("health", &Enemy::health)
        .Field("explosionTemplate", &Enemy::explosionTemplate)
        .Field("spawnCollectableTemplate", &Enemy::spawnCollectableTemplate)
        .Field("_isImmortal", &Enemy::_isImmortal)
        .Field("_damageVFXTemplate", &Enemy::_damageVFXTemplate)
        .Field("_allowMultipleDamageVFXInstances", &Enemy::_allowMultipleDamageVFXInstances)
        .Method("RestoreMaterials", &Enemy::RestoreMaterials);
    r.Component<Turret>("Turret")
        .Base<Enemy>()
        .Field("trackingZoneRadius", &Turret::trackingZoneRadius)
        .Field("startAngle", &Turret::startAngle)
        .Field("endAngle", &Turret::endAngle)
        .Field("accuracy", &Turret::accuracy);
    r.Component<UFO>("UFO")
        .Base<Enemy>()
        .Field("trackingRadius", &UFO::trackingRadius)
        .Field("lookAtPlayer", &UFO::lookAtPlayer)
        .Field("pathName", &UFO::pathName)
        .Field("startDelay", &UFO::startDelay)
        .Field("loopType", &UFO::loopType)
        .Field("baseSpeed", &UFO::baseSpeed);
    // Switch derives from Component and not from Enemy, so it shares none of the fields above and
    // registers its own.
    RegisterSwitchFields();
    r.Component<EnemyMissile>("EnemyMissile")
        .Base<Bullet>()
        .Field("isHeatseeking", &EnemyMissile::isHeatseeking);
}

}  // namespace brisal
