/*
 * Steps particle systems through engine frames of a fixed length and checks how many particles
 * live, where they are and which state flags hold. Make writes a JSON template and instantiates
 * it, Seconds turns a time into whole frames, and Emit or Simulate drive a system directly where a
 * test needs no clock. The expected counts are worked out from rate, lifetime and burst times, so
 * they hold only while the step divides those times exactly. Effect types must be registered
 * before a template that names them is instantiated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ContentRefs.h"
#include "platform/render/EffectsTypes.h"
#include "platform/render/ParticleSystem.h"

namespace brisal {
namespace {

// Frames of 1/64 s keep the clock exact, so emission counts are whole numbers.
constexpr float kDt = 1.f / 64.f;

class ParticleSystemTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Templates name their components as text, so the types are registered before the first
        // Instantiate, and after the base class has set up the engine.
        RegisterEffectsTypes();
    }

    // Instantiates a template whose root carries one ParticleSystem with these fields.
    // Each call writes a new template: the resource cache keeps the ones already loaded.
    ParticleSystem* Make(const std::string& fields, const std::string& children = "[]") {
        // The first call gives "Fx" and the second "Fx2", because the counter has already gone up
        // when the name is built. BadContentIsReportedWithItsLocation relies on the first name
        // being plain "Fx".
        const std::string path = made_++ == 0 ? "Fx" : "Fx" + std::to_string(made_);
        WriteAsset(path, R"({"name": "Fx", "components": [{"type": "ParticleSystem", )" + fields +
                             R"(}], "children": )" + children + "}");
        Object* o = Instantiate(path);
        return o ? o->GetComponent<ParticleSystem>() : nullptr;
    }

    int made_ = 0;
    // Adding 0.5 rounds to the nearest frame: 0.75 s is exactly 48 frames, while 0.1 s is 6.4 and
    // becomes 6.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsSteadily) {
    auto* ps = Make(R"("rateOverTime": 16, "startLifetime": 10)");
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsPlaying());  // playOnAwake is on by default
    Seconds(1.f);
    // At 16 per second and 64 frames per second, one particle is due every 4 frames. A lifetime of
    // 10 s keeps deaths out of the count.
    EXPECT_EQ(ps->particleCount(), 16);
    Seconds(1.f);
    EXPECT_EQ(ps->particleCount(), 32);
}

TEST_F(ParticleSystemTest, LifetimeBoundsTheLiveCount) {
    auto* ps = Make(R"("rateOverTime": 16, "startLifetime": 0.5)");
    Seconds(3.f);
    // The tolerance of one allows for a birth and a death falling on either side of the same
    // frame.
    EXPECT_NEAR(ps->particleCount(), 8, 1);  // 16 per second, each living half a second
}

TEST_F(ParticleSystemTest, BurstsFireOnceUnlessLooping) {
    struct Case {
        bool looping;
        float seconds;
        int expected;
    } cases[] = {
        {false, 0.25f, 5},   // the burst at 0
        {false, 0.75f, 15},  // and the one at 0.5
        {false, 2.5f, 15},   // no second cycle
        {true, 2.75f, 45},   // three cycles of both bursts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "looping " << c.looping << " after " << c.seconds << " s");
        // With a lifetime of 100 s nothing dies, so the live count equals the number ever emitted.
        // In the looping case cycles start at 0, 1 and 2 s, and by 2.75 s each has fired both
        // bursts: 3 x (5 + 10) = 45.
        auto* ps =
            Make(std::string(R"("rateOverTime": 0, "duration": 1, "startLifetime": 100, "looping": )") +
                 (c.looping ? "true" : "false") +
                 R"(, "bursts": [{"time": 0, "count": 5}, {"time": 0.5, "count": 10}])");
        Seconds(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected);
        // The effect is destroyed and one frame run, so the next case starts without it.
        Destroy(&ps->object());
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsWhenItsParticlesDie) {
    auto* ps = Make(R"("rateOverTime": 0, "duration": 1, "looping": false, "startLifetime": 0.5,
                       "bursts": [{"time": 0, "count": 3}])");
    // The particles die at 0.5 s but the cycle lasts until 1 s, so 1.25 s is past both. The system
    // leaves the playing state by itself here, with no call to Stop.
    Seconds(1.25f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishOrClearsThem) {
    auto* ps = Make(R"("rateOverTime": 16, "startLifetime": 1)");
    Seconds(0.5f);
    // Half a second has emitted 8 particles, the oldest about 0.5 s old. Stop ends playing at
    // once, but the system counts as alive until the last of them dies, which is by 1.5 s on this
    // clock.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Seconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 8);  // no new ones, the old ones still alive
    Seconds(1.f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Seconds(0.5f);
    // Eight particles are alive again at this point. The clearing form removes them inside the
    // call, with no frame needed.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, SimulateRunsAheadAndLeavesThePoolPaused) {
    auto* ps = Make(R"("rateOverTime": 16, "startLifetime": 10, "playOnAwake": false)");
    EXPECT_FALSE(ps->IsPlaying());
    // The second is simulated inside this call, without engine frames, and starts from a system
    // that was never played.
    ps->Simulate(1.f);
    EXPECT_EQ(ps->particleCount(), 16);
    EXPECT_TRUE(ps->IsPaused());
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 16);  // paused: nothing moves until Play

    // The arguments are the time, whether children follow, and whether to restart. Half a second
    // adds 8 to the 16 already there; the half second spent paused adds nothing.
    ps->Simulate(0.5f, true, false);  // without restart: carries on from where it was
    EXPECT_EQ(ps->particleCount(), 24);

    // How a recycled effect is restarted: clear and rewind, then play.
    ps->Simulate(0.f, true, true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0.f);
    ps->Play();
    // A quarter second at 16 per second is 4, so no emission time is carried over from before the
    // rewind.
    Seconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 4);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsThePool) {
    auto* ps = Make(R"("rateOverTime": 1000, "startLifetime": 10, "maxParticles": 10)");
    Seconds(1.f);
    EXPECT_EQ(ps->particleCount(), 10);
    // The rate alone asked for 1000 particles in that second and the pool stopped at 10. An
    // explicit Emit meets the same limit, and what does not fit is dropped.
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, ControlCallsReachChildrenOnlyWhenAsked) {
    auto* parent = Make(R"("rateOverTime": 16, "startLifetime": 10)",
                        R"([{"name": "Child", "components": [{"type": "ParticleSystem", "rateOverTime": 16,
                             "startLifetime": 10}]}])");
    auto* child = parent->transform().Find("Child")->object().GetComponent<ParticleSystem>();
    ASSERT_NE(child, nullptr);

    // False keeps the call to this system, so the child goes on playing.
    parent->Stop(false);
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_TRUE(child->IsPlaying());

    // Restarting rewinds both systems, the stopped parent and the playing child, so each holds
    // exactly 0.5 x 16 = 8 afterwards.
    parent->Simulate(0.5f, true, true);
    EXPECT_EQ(parent->particleCount(), 8);
    EXPECT_EQ(child->particleCount(), 8);
    EXPECT_TRUE(child->IsPaused());

    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, DisablingClearsAndEnablingPlaysAgain) {
    auto* ps = Make(R"("rateOverTime": 16, "startLifetime": 10)");
    Seconds(0.5f);
    // Disabling empties the pool within the call. Enabling acts like a first awakening:
    // playOnAwake starts the system again with its clock at 0.
    ps->object().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->object().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    for (const char* space : {"world", "local"}) {
        SCOPED_TRACE(space);
        auto* ps = Make(
            std::string(R"("rateOverTime": 0, "startSpeed": 0, "startLifetime": 10, "simulationSpace": ")") +
            space + R"(")");
        // With no start speed and no frame between the calls, only the emitter's move can change
        // the result. ParticlePositions answers in world space for both settings, so the local
        // particle reads x = 10 and the world one stays at 0.
        ps->Emit(1);
        ps->transform().SetPosition(Vec3(10.f, 0.f, 0.f));
        const Vec3 p = ps->ParticlePositions().at(0);
        EXPECT_FLOAT_EQ(p.x, std::string(space) == "world" ? 0.f : 10.f);
        Destroy(&ps->object());
        Frames(1);
    }
}

TEST_F(ParticleSystemTest, GravityModifierPullsParticlesDown) {
    auto* ps = Make(R"("rateOverTime": 0, "startSpeed": 0, "startLifetime": 10, "gravityModifier": 1,
                       "simulationSpace": "world")");
    // After 64 steps the exact fall is 4.905. Stepping velocity and position once per frame is off
    // by about 9.81 x (1 / 64) / 2 = 0.08, which fits within the 0.2 allowed.
    ps->Emit(1);
    Seconds(1.f);
    // Step-wise integration lands within a few percent of the exact half g t².
    EXPECT_NEAR(ps->ParticlePositions().at(0).y, -0.5f * 9.81f, 0.2f);
}

TEST_F(ParticleSystemTest, ConeEmitsWithinItsAngle) {
    auto* ps =
        Make(R"("rateOverTime": 0, "startSpeed": 1, "startLifetime": 10, "shape": "cone", "coneAngle": 20)");
    ps->Emit(200);
    // One frame moves the particles off the origin; a position of zero length could not be
    // normalized.
    Frames(1, kDt);
    for (const Vec3& p : ps->ParticlePositions()) {
        // For a unit vector, z is the cosine of the angle to the +z axis. The extra 0.01 degree
        // absorbs rounding.
        const float angle = std::acos(glm::normalize(p).z) * kRad2Deg;
        EXPECT_LE(angle, 20.01f);
    }
}

TEST_F(ParticleSystemTest, DrawsOneCameraFacingQuadPerParticle) {
    auto* ps = Make(R"("rateOverTime": 0, "startSpeed": 0, "startLifetime": 1, "startSize": 2,
                       "startColor": [1, 0, 0, 1],
                       "sizeOverLifetime": [{"t": 0, "value": 1}, {"t": 1, "value": 0}],
                       "colorOverLifetime": [{"t": 0, "color": [1, 1, 1, 1]}, {"t": 1, "color": [1, 1, 1, 0]}])");
    std::vector<DrawItem> items;
    const Vec3 camera(0.f, 0.f, -10.f);
    ps->AppendDrawItems(items, camera);
    EXPECT_TRUE(items.empty());  // nothing alive, nothing drawn

    ps->Emit(3);
    Seconds(0.5f);
    ps->AppendDrawItems(items, camera);
    ASSERT_EQ(items.size(), 1u);
    const auto& vertices = items[0].mesh->Vertices();
    // All three particles share one draw item, each as two separate triangles of 3 vertices.
    ASSERT_EQ(vertices.size(), 3u * 6u);
    EXPECT_FALSE(items[0].castShadows);
    for (size_t i = 0; i < vertices.size(); i += 3) {
        // The cross product points to the side from which the corners run counter-clockwise, so a
        // positive dot product with the direction to the camera means the front is seen.
        const Vec3 n = glm::cross(vertices[i + 1].position - vertices[i].position,
                                  vertices[i + 2].position - vertices[i].position);
        EXPECT_GT(glm::dot(n, camera - vertices[i].position), 0.f);  // front faces towards the camera
    }
    // Halfway through life: half the size (2 x 0.5 = 1 across) and half the alpha.
    EXPECT_NEAR(glm::distance(vertices[0].position, vertices[1].position), 1.f, 1e-4f);
    // The start colour is multiplied by the colour over lifetime: red times white stays red, and
    // alpha has gone halfway from 1 to 0.
    EXPECT_NEAR(vertices[0].color.x, 1.f, 1e-4f);
    EXPECT_NEAR(vertices[0].color.y, 0.f, 1e-4f);
    EXPECT_NEAR(vertices[0].color.w, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, BadContentIsReportedWithItsLocation) {
    // Each field is wrong in its own way: an unknown name, a number where a name belongs, an
    // unknown blend and a number out of range. The component is still created and each problem is
    // reported.
    auto* ps = Make(R"("shape": "cube", "simulationSpace": 3, "blend": "glow", "maxParticles": -5)");
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(log_.ContainsSubstring(
        "Fx.json: /components/0/shape: unknown value \"cube\" (expected one of point, sphere, cone)"));
    EXPECT_TRUE(log_.ContainsSubstring("Fx.json: /components/0/simulationSpace: expected a name, got"));
    EXPECT_TRUE(log_.ContainsSubstring("unknown blend \"glow\""));
    EXPECT_TRUE(log_.ContainsSubstring("maxParticles -5 is outside"));
    // A rejected name leaves the field at its default.
    EXPECT_EQ(ps->shape, ParticleShape::Cone);
    Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ExampleEffectsLoadCleanly) {
    // Registered before the loop because instantiating an explosion needs the audio types its
    // template names.
    RegisterAudioTypes();  // an explosion carries its bang
    for (const char* path :
         {"Audio/Explosion", "Effects/Explosion", "Effects/CoinSparkle", "Effects/EngineTrail"}) {
        SCOPED_TRACE(path);
        // The shipped file is copied under the same relative path into the test's assets. The
        // audio clip comes first in the list so that it is in place when an effect refers to it.
        std::string file = std::string(BRISAL_ASSET_DIR) + "/" + path + ".json";
        std::ifstream in(file);
        ASSERT_TRUE(in.good()) << file;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WriteAsset(path, text);
        if (std::string(path).starts_with("Audio/")) continue;  // a clip an effect plays
        Object* o = Instantiate(path);
        ASSERT_NE(o, nullptr);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list. The log is not cleared between paths.
        EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
        auto systems = o->GetComponentsInChildren<ParticleSystem>();
        ASSERT_FALSE(systems.empty());
        Seconds(0.1f);
        EXPECT_TRUE(systems[0]->IsAlive());
    }
}

}  // namespace
}  // namespace brisal
