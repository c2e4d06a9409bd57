#include "enemies/EnemiesTypes.h"

#include "enemies/Enemy.h"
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
}

}  // namespace brisal
