#pragma once
// A fresh engine over a temporary asset folder holding a bullet: a kinematic body, a trigger
// sphere and two children, one with a box collider. Used by the pool benchmarks.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/pool/ObjectPool.h"

namespace brisal::bench {

constexpr const char* kBullet = "Bench/Bullet";

struct PoolScene {
    PoolScene() {
        dir = std::filesystem::temp_directory_path() / ("brisal-poolbench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Bench");
        std::ofstream(dir / "Bench" / "Bullet.json")
            << R"({"name": "Bullet", "layer": "Bullet", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "radius": 0.2, "isTrigger": true}],
            "children": [{"name": "Trail"}, {"name": "Body", "components": [{"type": "BoxCollider"}]}]})";
        RegisterPhysicsTypes();
        EngineOptions options;
        options.assetDir = dir.string();
        engine = std::make_unique<Engine>(options);
        Layers::Declare({"Default", "Bullet"});
        physics = &InstallPhysics(*engine);
        pool = &InstallPool(*engine);
        bullets = &pool->Handle(kBullet);
        parent = engine->CreateObject("Bullets");
    }
    ~PoolScene() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    Vec3 At(int i) const { return Vec3(0, 0, static_cast<float>(i % 50)); }
    void PoolPair(int i) {
        Object* o = pool->Spawn(*bullets, At(i), Quat(1, 0, 0, 0), &parent->transform());
        pool->Despawn(o);
    }
    void PlainPair(int i) {
        Object* o = Instantiate(kBullet, At(i), Quat(1, 0, 0, 0), &parent->transform());
        engine->Destroy(o);
        engine->ProcessDestroys();
    }
    // The same pairs with the physics brought up to date while the instance is out, as the next
    // step or query would: the share of a spawn that the physics world does later.
    void PoolPairSynced(int i) {
        Object* o = pool->Spawn(*bullets, At(i), Quat(1, 0, 0, 0), &parent->transform());
        physics->SyncTransforms();
        pool->Despawn(o);
    }
    void PlainPairSynced(int i) {
        Object* o = Instantiate(kBullet, At(i), Quat(1, 0, 0, 0), &parent->transform());
        physics->SyncTransforms();
        engine->Destroy(o);
        engine->ProcessDestroys();
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    PhysicsWorld* physics = nullptr;
    ObjectPool* pool = nullptr;
    TemplatePool* bullets = nullptr;
    Object* parent = nullptr;
};

}  // namespace brisal::bench
