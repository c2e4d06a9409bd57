/*
 * Runs a fixed pool of particles: emits them over time, ages and moves them, and turns them into
 * camera-facing quads for one draw item. The live particles are the first count_ entries of
 * particles_, and their order changes as others die. OnUpdate and Simulate both go through
 * Advance, which moves the existing particles and then emits for the time span just passed. The
 * state decides whether time runs and whether new particles appear, while particles that are
 * already alive outlast a plain Stop. EnsurePool must run before emission, since EmitOne drops
 * particles that do not fit.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/EffectMaterial.h"

namespace brisal {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kPoolLimit = 100000;           // a typo in content must not reserve gigabytes
constexpr float kSimulateStep = 1.f / 30.f;  // Simulate runs long spans in steps of this size
// Lower bound for a looping cycle: with a duration of 0, the loop in Advance would subtract
// nothing and never end.
constexpr float kShortestCycle = 0.01f;

// An even z with an even angle around the axis gives directions spread evenly over the sphere. The
// max() keeps rounding from passing a negative number to sqrt.
Vec3 RandomDirection() {
    const float z = Random::Range(-1.f, 1.f);
    const float phi = Random::Range(0.f, 2.f * kPi);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

// Two axes across the direction from p to the camera, wound so the quad faces the camera.
void BillboardAxes(const Vec3& toCamera, Vec3& right, Vec3& up) {
    const float length = glm::length(toCamera);
    // A camera sitting on the particle gives no direction to normalise, so a fixed one is used.
    const Vec3 f = length > 1e-6f ? toCamera / length : Vec3(0.f, 0.f, -1.f);
    Vec3 r = glm::cross(Vec3(0.f, 1.f, 0.f), f);
    if (glm::dot(r, r) < 1e-8f) r = Vec3(1.f, 0.f, 0.f);  // camera straight above or below
    right = glm::normalize(r);
    up = glm::cross(f, right);  // cross(right, up) == f: the triangles' normals face the camera
}

// right and up are half extents. The triangles a-b-c and a-c-d run counter-clockwise as seen from
// the side that cross(right, up) points to.
void AppendQuad(std::vector<Vertex>& out, const Vec3& center, const Vec3& right, const Vec3& up,
                const Vec3& normal, const Color& color) {
    const Vertex a{center - right - up, normal, color, {0.f, 0.f}};
    const Vertex b{center + right - up, normal, color, {1.f, 0.f}};
    const Vertex c{center + right + up, normal, color, {1.f, 1.f}};
    const Vertex d{center - right + up, normal, color, {0.f, 1.f}};
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    out.push_back(a);
    out.push_back(c);
    out.push_back(d);
}

}  // namespace

template <typename F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F f) {
    f(*this);
    if (!withChildren) return;
    object().ForEachComponentInChildren<ParticleSystem>([&](ParticleSystem& child) {
        // The walk may report this system too; skipping it avoids handling it twice.
        if (&child != this) f(child);
    });
}

void ParticleSystem::OnCreate() {
    SortKeys(sizeOverLifetime);
    SortKeys(colorOverLifetime);
    material_ = MakeEffectMaterial("ParticleSystem on " + name(), texture, blend);
    mesh_ = std::make_shared<Mesh>();
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    // Being Stopped makes the next PlaySelf start from time zero.
    state_ = State::Stopped;
    ClearSelf();
}

void ParticleSystem::OnUpdate() {
    if (state_ == State::Paused) return;
    // A stopped system keeps advancing until its last particles have died.
    if (state_ == State::Playing || count_ > 0) Advance(Time::deltaTime());
}

// Clamps maxParticles and fits the pool to it. Shrinking the pool drops the particles beyond the
// new end. Six vertices are reserved per particle, so 100 particles reserve 600.
void ParticleSystem::EnsurePool() {
    const int wanted = std::clamp(maxParticles, 0, kPoolLimit);
    if (wanted != maxParticles) {
        Log::Error("ParticleSystem on {}: maxParticles {} is outside 0..{}; using {}", name(), maxParticles,
                   kPoolLimit, wanted);
        maxParticles = wanted;
    }
    if (static_cast<int>(particles_.size()) == maxParticles) return;
    particles_.resize(static_cast<size_t>(maxParticles));
    count_ = std::min(count_, maxParticles);
    vertices_.reserve(particles_.size() * 6);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing) return;
    // Resuming from Paused keeps the clock and the fraction of a particle still owed.
    if (state_ == State::Stopped) {
        time_ = 0.f;
        emitRemainder_ = 0.f;
    }
    state_ = State::Playing;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
        ps.state_ = State::Stopped;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.ClearSelf();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.ClearSelf(); });
}

void ParticleSystem::ClearSelf() {
    // Only the count drops; the pool's storage stays for reuse.
    count_ = 0;
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForSelfAndChildren(withChildren, [t, restart](ParticleSystem& ps) { ps.SimulateSelf(t, restart); });
}

void ParticleSystem::SimulateSelf(float t, bool restart) {
    if (restart || state_ == State::Stopped) {
        if (restart) ClearSelf();
        time_ = 0.f;
        emitRemainder_ = 0.f;
    }
    EnsurePool();  // Simulate may run before the first activation
    state_ = State::Playing;
    // A t of 0.05 runs one step of 1/30 s and one of about 0.017 s.
    for (float left = std::max(0.f, t); left > 0.f; left -= kSimulateStep)
        Advance(std::min(left, kSimulateStep));
    // Left Paused so that OnUpdate does not move the simulated result on. A one-shot system that
    // finished during the run stays Stopped.
    if (state_ == State::Playing) state_ = State::Paused;
}

// Ignores the play state: a stopped system still emits here, and a paused one holds the new
// particles still.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    for (int i = 0; i < count; ++i) EmitOne();
}

bool ParticleSystem::IsEmitting() const {
    return state_ == State::Playing && (looping || time_ < duration);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (count_ > 0 || IsEmitting()) return true;
    if (!withChildren) return false;
    bool alive = false;
    object().ForEachComponentInChildren<ParticleSystem>([&](const ParticleSystem& child) {
        alive = alive || (&child != this && (child.count_ > 0 || child.IsEmitting()));
    });
    return alive;
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0.f) return;
    // Existing particles move first, so those emitted below start at age 0 and first move in the
    // next step.
    AdvanceParticles(dt);
    if (state_ != State::Playing) return;
    float to = time_ + dt;
    if (looping) {
        const float cycle = std::max(duration, kShortestCycle);
        float from = time_;
        // Splits the step at each cycle end so that bursts repeat. With a duration of 1, a time of
        // 0.9 and a dt of 0.3, it emits for 0.9 to 1, then for 0 to 0.2, and time_ ends at 0.2.
        while (to >= cycle) {
            EmitForInterval(from, cycle);
            from = 0.f;
            to -= cycle;
        }
        EmitForInterval(from, to);
        time_ = to;
        return;
    }
    if (time_ < duration) EmitForInterval(time_, std::min(to, duration));
    time_ = std::min(to, std::max(duration, 0.f));
    // A one-shot system stays Playing after its duration until the last particle is gone.
    if (time_ >= duration && count_ == 0) state_ = State::Stopped;
}

void ParticleSystem::AdvanceParticles(float dt) {
    Vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Local particles store local velocities, so world-down gravity is turned into the object's
    // space.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.f)
        gravity = transform().InverseTransformDirection(gravity);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i does not advance, because the particle moved into this slot still needs its own
            // update.
            p = particles_[static_cast<size_t>(--count_)];  // the last live particle takes its slot
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::EmitForInterval(float from, float to) {
    if (to <= from) return;
    // Carries fractions between steps: at 10 per second, steps of 1/30 s add about 0.333 each, so
    // the third step emits one particle.
    emitRemainder_ += std::max(0.f, rateOverTime) * (to - from);
    // The small allowance keeps rounding in long sums from losing a whole particle.
    const int continuous = static_cast<int>(emitRemainder_ + 1e-3f);
    // The allowance can round up slightly, which would leave a negative remainder without the
    // max().
    emitRemainder_ = std::max(0.f, emitRemainder_ - static_cast<float>(continuous));
    for (int i = 0; i < continuous; ++i) EmitOne();
    // The interval includes its start but not its end, so a burst on the border of two steps fires
    // once.
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to)
            for (int i = 0; i < burst.count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (count_ >= static_cast<int>(particles_.size())) return;  // the pool is full: the particle is dropped
    Vec3 position(0.f);
    Vec3 direction(0.f, 0.f, 1.f);
    switch (shape) {
        case ParticleShape::Point:
            direction = RandomDirection();
            break;
        case ParticleShape::Sphere:
            direction = RandomDirection();
            // The cube root fills the volume evenly: a random value of 0.125 gives half the
            // radius, and that inner ball holds one eighth of the volume.
            position = direction * shapeRadius * std::cbrt(Random::Value());
            break;
        case ParticleShape::Cone: {
            const float phi = Random::Range(0.f, 2.f * kPi);
            const float spread = std::sqrt(Random::Value());  // uniform over the base disc
            // The lean grows with the distance from the axis: at 30 degrees and a spread of 0.5, a
            // particle starts half way out and tilts 15 degrees. With no radius, the tilt gets its
            // own random draw.
            const float theta =
                coneAngle * kDeg2Rad * (shapeRadius > 0.f ? spread : std::sqrt(Random::Value()));
            position = Vec3(std::cos(phi), std::sin(phi), 0.f) * shapeRadius * spread;
            direction =
                Vec3(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
            break;
        }
    }
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.age = 0.f;
    // The floor keeps the division by lifetime in AppendDrawItems from dividing by zero.
    p.lifetime = std::max(startLifetime.Lerp(Random::Value()), 1e-4f);
    p.size = startSize.Lerp(Random::Value());
    p.color = startColor;
    const float speed = startSpeed.Lerp(Random::Value());
    // World particles stay behind when the object moves; local ones are stored untransformed and
    // follow it.
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

std::vector<Vec3> ParticleSystem::ParticlePositions() const {
    std::vector<Vec3> out;
    out.reserve(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) out.push_back(WorldPosition(particles_[static_cast<size_t>(i)]));
    return out;
}

void ParticleSystem::AppendDrawItems(std::vector<DrawItem>& items, const Vec3& cameraPosition) const {
    if (count_ == 0 || !mesh_) return;
    vertices_.clear();
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const float life = p.age / p.lifetime;
        // Halved because the quad reaches this far to both sides of its centre.
        const float half = 0.5f * p.size * EvaluateCurve(sizeOverLifetime, life);
        const Vec3 center = WorldPosition(p);
        Vec3 right, up;
        BillboardAxes(cameraPosition - center, right, up);
        AppendQuad(vertices_, center, right * half, up * half, glm::cross(right, up),
                   p.color * EvaluateGradient(colorOverLifetime, life));
    }
    // Refilling the same mesh raises its revision, which tells the renderer to upload it again.
    mesh_->AssignVertices(vertices_);
    items.push_back(EffectDrawItem(mesh_, material_, object().layer()));
}

}  // namespace brisal
