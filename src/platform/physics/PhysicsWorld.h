#pragma once
// The physics simulation (Bullet underneath), stepped at the engine's fixed step. Colliders and
// rigid bodies join it when enabled and leave it when disabled. After each step it raises trigger
// enter and exit and contact events on the components of each collider's object and of the object
// that carries its body. Queries see the colliders as they stood at the last step, or later when
// the first query of a frame (or SyncTransforms) picks up transforms moved since.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Layers.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Geometry.h"

namespace brisal {

class Collider;
class Rigidbody;
class Engine;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void OnFixedStep() override;
    // Advances the simulation by dt seconds now (OnFixedStep does this with the fixed step).
    void Simulate(float dt);

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    // The layer collision matrix: every pair of layers collides until told otherwise. The game
    // sets its whole matrix once at start (CollisionLayers.h); single pairs can change later.
    void SetLayerMatrix(const LayerMatrix& matrix);
    const LayerMatrix& layerMatrix() const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // First hit along the ray within maxDistance, among colliders whose object's layer is in the
    // mask. Refuses (false, with a log line) a ray that is not finite, has no direction or no length.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kUnlimited,
                 unsigned layerMask = Layers::kAll, TriggerQuery triggers = TriggerQuery::Collide);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kUnlimited,
                 unsigned layerMask = Layers::kAll, TriggerQuery triggers = TriggerQuery::Collide);
    // Every hit along the ray, nearest first; fills out (cleared first) and returns the count.
    int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                   float maxDistance = kUnlimited, unsigned layerMask = Layers::kAll,
                   TriggerQuery triggers = TriggerQuery::Collide);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kUnlimited, unsigned layerMask = Layers::kAll,
                                       TriggerQuery triggers = TriggerQuery::Collide);
    // The first hit of each of several rays from one origin (the guns' probe fans), as one Raycast
    // per direction would find it, for the price of one broadphase search: the colliders of the
    // mask whose boxes meet the rays' bounds are listed once, and each ray is tested against those
    // few shapes only. hits[i] answers directions[i]; a ray that met nothing (or could not be cast,
    // logged) leaves its entry without a collider. The caller's storage must hold one entry per
    // direction (a shorter one is refused with a log line). Returns the rays that hit.
    int RaycastFan(const Vec3& origin, std::span<const Vec3> directions, std::span<RaycastHit> hits,
                   float maxDistance = kUnlimited, unsigned layerMask = Layers::kAll,
                   TriggerQuery triggers = TriggerQuery::Collide);
    // Every collider touching the sphere, each once; fills out (cleared first), returns the count.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      unsigned layerMask = Layers::kAll, TriggerQuery triggers = TriggerQuery::Collide);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, unsigned layerMask = Layers::kAll,
                                         TriggerQuery triggers = TriggerQuery::Collide);

    // Brings every moved transform into the simulation now.
    void SyncTransforms();

    int ColliderCount() const;
    int BodyCount() const;
    // Allocations the physics library made so far (process-wide), for the benchmarks.
    static std::uint64_t LibraryAllocationCount();

    static constexpr float kUnlimited = 1e5f;

    // Called by colliders and bodies.
    void Enable(Collider& c);
    void Disable(Collider& c);
    void Forget(Collider& c);
    void ShapeChanged(Collider& c);
    void Enable(Rigidbody& b);
    void Disable(Rigidbody& b);
    void Forget(Rigidbody& b);
    void BodySettingsChanged(Rigidbody& b);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Vec3 gravity_{0.f, -9.81f, 0.f};
};

// Adds the physics world to the engine (once) and returns it.
PhysicsWorld& InstallPhysics(Engine& engine);
// The current engine's physics world, installed on first use.
PhysicsWorld& Physics();
// Registers the collider and rigid-body component types and their template fields.
void RegisterPhysicsTypes();

}  // namespace brisal
