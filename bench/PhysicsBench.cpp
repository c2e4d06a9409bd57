// The physics step and ray casts at the scale of a busy stretch of level: hundreds of bodies and
// triggers, and many rays per frame (guns' aim rays, the highlighter).

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"

namespace brisal {
namespace {

struct PhysicsScene {
    PhysicsScene() {
        RegisterPhysicsTypes();
        engine = std::make_unique<Engine>();
        physics = &InstallPhysics(*engine);
    }
    Object* Box(const Vec3& p, const Vec3& size, bool trigger = false) {
        Object* o = engine->CreateObject("Box");
        o->transform().SetPosition(p);
        auto* b = o->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetTrigger(trigger);
        return o;
    }
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
};

Vec3 RandomIn(float half) {
    return {Random::Range(-half, half), Random::Range(-half, half), Random::Range(-half, half)};
}

// 500 falling bodies over a floor among 200 static triggers.
void BM_PhysicsStep500Bodies200Triggers(benchmark::State& state) {
    PhysicsScene s;
    s.Box(Vec3(0, -1, 0), Vec3(200, 1, 200));
    for (int i = 0; i < 200; ++i) s.Box(RandomIn(40) + Vec3(0, 40, 0), Vec3(3.f), true);
    for (int i = 0; i < 500; ++i) {
        Object* o = s.engine->CreateObject("Body");
        o->transform().SetPosition(RandomIn(40) + Vec3(0, 45, 0));
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        o->AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 10; ++i) s.physics->Simulate(0.02f);  // settle the first pairs
    for (auto _ : state) s.physics->Simulate(0.02f);
}
BENCHMARK(BM_PhysicsStep500Bodies200Triggers)->Unit(benchmark::kMicrosecond);

// 10,000 rays of 100 units through 500 static boxes.
void BM_Raycast10000Against500(benchmark::State& state) {
    PhysicsScene s;
    for (int i = 0; i < 500; ++i) s.Box(RandomIn(50), Vec3(2.f));
    s.physics->SyncTransforms();
    std::vector<Vec3> dirs(10000);
    for (Vec3& d : dirs) d = glm::normalize(RandomIn(1) + Vec3(0, 0, 0.01f));
    int hits = 0;
    for (auto _ : state) {
        for (const Vec3& d : dirs) {
            RaycastHit hit;
            hits += s.physics->Raycast(Vec3(0.f), d, hit, 100.f);
        }
    }
    state.counters["hit_fraction"] = static_cast<double>(hits) / (10000.0 * state.iterations());
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Raycast10000Against500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brisal
