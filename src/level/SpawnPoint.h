#pragma once
// Throws a ring of pickups around itself when it first becomes active: in chunks (coin rings) and
// in the collectables destroyed enemies drop. Pickups come from the object pool as children of the
// spawn point, at the ship's height, and are thrown outwards and upwards when they have a body.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

class SpawnPoint : public Component {
public:
    // A spawn point holding more children than this spawns nothing more.
    static constexpr int kMaxChildren = 9;
    // What content may set: every attempt is tried in one frame.
    static constexpr int kMaxSpawns = 64;
    static constexpr float kMaxRadius = 1000.f;

    float spawnRadius = 10;
    std::vector<TemplateRef> pickupTemplates;  // an empty entry spawns nothing
    int totalSpawns = 5;
    Ref<Object> player;
    std::string Origin;  // the enemy that dropped this collectable; empty for scenery

    void OnStart() override;
    void spawn();

private:
    void SpawnOne(int attempt, float startAngle);
};

void RegisterSpawnPointType();

}  // namespace brisal
