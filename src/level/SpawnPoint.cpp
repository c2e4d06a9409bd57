/*
 * Spawns pooled pickups in a ring around the component's position when it starts. spawn() draws
 * one random start angle for the whole ring, and SpawnOne then picks a template for each attempt,
 * places it and throws it outwards.
 */
#include "level/SpawnPoint.h"

#include "pickups/Pickup.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "shared/GameObjectManager.h"

namespace brisal {

void SpawnPoint::OnStart() {
    // Looked up before spawning, because SpawnOne takes the ring's height from the player and
    // falls back to its own without one.
    player = Ref<Object>(FindWithTag("Player"));
    spawn();
}

void SpawnPoint::spawn() {
    if (totalSpawns <= 0 || pickupTemplates.empty()) return;
    const float startAngle = Random::Range(0.f, 360.f);
    for (int i = 1; i <= totalSpawns; ++i) {
        // Checked before each attempt, so a point with 9 children still gets a tenth and then
        // stops.
        if (transform().childCount() > kMaxChildren) continue;
        SpawnOne(i, startAngle);
    }
}

void SpawnPoint::SpawnOne(int attempt, float startAngle) {
    const TemplateRef& chosen = pickupTemplates[Random::Range(0, static_cast<int>(pickupTemplates.size()))];
    if (!chosen) return;
    // A drop is thrown in full view, where a pickup no longer trades itself: ask first.
    const TemplateRef templ = PlayerPickup::ValidSpawnTemplate(chosen);

    // Five spawns lie 71.8 degrees apart. From a start of 300, the second attempt gives 443.6,
    // which wraps to 83.6; the sum stays below 720, so subtracting once is enough.
    float angle = startAngle + attempt * 359.f / totalSpawns;
    if (angle > 360) angle -= 360;
    const Quat direction = glm::angleAxis(angle * kDeg2Rad, Vec3(0, 1, 0));
    const Vec3 offset = direction * Vec3(0, 0, spawnRadius);
    const Vec3 here = transform().position();
    const float height = player ? player->transform().position().y : here.y;
    const Vec3 position(here.x + offset.x, height, here.z + offset.z);

    Object* pickup = GameObjectManager::Spawn(templ, position, Quat(1, 0, 0, 0), &transform());
    if (!pickup) return;
    if (Pickup* p = pickup->GetComponentInChildren<Pickup>()) p->Origin = Origin;
    if (Rigidbody* body = pickup->GetComponentInChildren<Rigidbody>()) {
        const float up = Random::Range(1.f, 1.5f);
        const float out = Random::Range(2.f, 6.f);
        // Turned by the same angle as the offset, so each pickup flies straight away from the
        // centre; a turn about the y axis leaves the upward part unchanged.
        body->SetVelocity(direction * Vec3(0, up, out));
    }
}

void RegisterSpawnPointType() {
    TypeRegistry::Get()
        .Component<SpawnPoint>("SpawnPoint")
        .Field("spawnRadius", &SpawnPoint::spawnRadius, Within<float>{0.f, SpawnPoint::kMaxRadius})
        .Field("pickupTemplates", &SpawnPoint::pickupTemplates, NotEmpty<std::vector<TemplateRef>>())
        .Field("totalSpawns", &SpawnPoint::totalSpawns,
               Require<int>{[](const int& n) { return n >= 1 && n <= SpawnPoint::kMaxSpawns; },
                            "a count from 1 to 64", 5})
        .Field("Origin", &SpawnPoint::Origin);
}

}  // namespace brisal
