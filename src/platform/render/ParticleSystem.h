#pragma once
// A particle emitter: explosions, coin sparkles, engine trails. Particles are simulated on the CPU
// in a pool sized once to maxParticles (nothing is allocated per frame while it runs), on the game
// clock, and drawn as camera-facing quads batched into one mesh per system.
//
// States: playing (emitting while inside its duration, or forever when looping), paused (after
// Simulate: frozen until Play), stopped. Particles alive when a system stops keep moving until
// their lifetime ends, unless the stop clears them. Disabling the component or its object clears
// the system, so an effect taken back from a pool starts clean.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/EffectCurves.h"
#include "platform/render/RenderFrame.h"

namespace brisal {

enum class ParticleShape { Point, Sphere, Cone };
enum class SimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Emits count particles at once when the system's time passes time (every cycle when looping).
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
};

class ParticleSystem : public Component {
public:
    // Fields set by content.
    float duration = 5.f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;  // starts playing each time it is enabled
    FloatRange startLifetime{1.f};
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    Color startColor{1.f};
    float rateOverTime = 10.f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    std::vector<CurveKey> sizeOverLifetime;      // multiplies startSize, t in 0..1 of a life
    std::vector<GradientKey> colorOverLifetime;  // multiplies startColor
    ParticleShape shape = ParticleShape::Cone;   // cones open along the object's +z
    float shapeRadius = 0.f;                     // sphere radius, or the radius of the cone's base
    float coneAngle = 25.f;                      // degrees from the cone's axis
    float gravityModifier = 0.f;                 // times the world's gravity, 9.81 m/s² down
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    std::string texture;             // a procedural texture name; empty for a plain quad
    std::string blend = "additive";  // "additive", "transparent" or "opaque"

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Runs the system forward by t seconds at once and leaves it paused; with restart it first
    // clears it and rewinds to time 0. Simulate(0, true, true) then Play() restarts a recycled effect.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Emits count particles now, whatever the state.
    void Emit(int count);

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsEmitting() const;
    // Emitting, or holding particles that are still alive (of this system or, with children, below it).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return count_; }
    float time() const { return time_; }

    // The material every particle of this system draws with (a per-system instance).
    const std::shared_ptr<Material>& material() const { return material_; }

    // One draw item holding every live particle as a quad facing cameraPosition; nothing when empty.
    void AppendDrawItems(std::vector<DrawItem>& items, const Vec3& cameraPosition) const;
    // The live particles' world positions (tests, debugging).
    std::vector<Vec3> ParticlePositions() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct Particle {
        Vec3 position{0.f};  // in the simulation space
        Vec3 velocity{0.f};
        float age = 0.f;
        float lifetime = 1.f;
        float size = 1.f;
        Color color{1.f};
    };

    template <typename F>
    void ForSelfAndChildren(bool withChildren, F f);
    void PlaySelf();
    void ClearSelf();
    void SimulateSelf(float t, bool restart);
    void Advance(float dt);
    void AdvanceParticles(float dt);
    void EmitForInterval(float from, float to);
    void EmitOne();
    void EnsurePool();
    Vec3 WorldPosition(const Particle& p) const;

    State state_ = State::Stopped;
    float time_ = 0.f;                 // within the current cycle
    float emitRemainder_ = 0.f;        // fraction of a particle owed by rateOverTime
    std::vector<Particle> particles_;  // the pool; [0, count_) are alive
    int count_ = 0;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> mesh_;
    mutable std::vector<Vertex> vertices_;  // reused for the batched quads
};

template <>
struct JsonCodec<ParticleShape> {
    static constexpr std::pair<ParticleShape, const char*> kNames[] = {
        {ParticleShape::Point, "point"}, {ParticleShape::Sphere, "sphere"}, {ParticleShape::Cone, "cone"}};
    static void Read(const nlohmann::json& j, ParticleShape& out, ReadContext& ctx) {
        NamedEnumCodec<ParticleShape>::Read(j, out, ctx, kNames);
    }
    static nlohmann::json Write(ParticleShape v) { return NamedEnumCodec<ParticleShape>::Write(v, kNames); }
};

template <>
struct JsonCodec<SimulationSpace> {
    static constexpr std::pair<SimulationSpace, const char*> kNames[] = {{SimulationSpace::Local, "local"},
                                                                         {SimulationSpace::World, "world"}};
    static void Read(const nlohmann::json& j, SimulationSpace& out, ReadContext& ctx) {
        NamedEnumCodec<SimulationSpace>::Read(j, out, ctx, kNames);
    }
    static nlohmann::json Write(SimulationSpace v) {
        return NamedEnumCodec<SimulationSpace>::Write(v, kNames);
    }
};

}  // namespace brisal
