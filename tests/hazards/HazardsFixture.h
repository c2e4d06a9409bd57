#pragma once
// The weapons fixture plus the hazard types, a statistics record to count dodges in and small
// templates in the test's assets: a beam made of a line and two flares, and a silo missile.

#include <string>

#include "../weapons/WeaponsFixture.h"
#include "hazards/HazardsTypes.h"
#include "persistence/PlayerStats.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/EffectsTypes.h"
#include "platform/tween/TweenTypes.h"

namespace brisal::testing {

class HazardsTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        RegisterTweenTypes();
        RegisterEffectsTypes();
        RegisterHazardsTypes();
        stats = engine().CreateObject("Stats")->AddComponent<PlayerStats>();
        WriteAsset("Test/BeamLine", R"({"name": "BeamLine", "components": [{"type": "LineRenderer"}]})");
        WriteAsset("Test/BeamFlare", R"({"name": "BeamFlare"})");
        WriteAsset("Test/Blast", R"({"name": "Blast"})");
        WriteAsset("Test/SiloMissile", R"({"name": "SiloMissile", "components": [
            {"type": "SphereCollider", "radius": 0.5}, {"type": "SiloMissile", "explosionTemplate": "Test/Blast"}]})");
    }

    // A plain object tagged "Player" where only the ship's place matters.
    Object* MakeMarker(Vec3 at) {
        Object* o = engine().CreateObject("ShipMarker");
        o->SetTag("Player");
        o->transform().SetPosition(at);
        return o;
    }

    template <typename T>
    T* MakeHazard(const std::string& name, Vec3 at = Vec3(0, 1, 10)) {
        Object* o = engine().CreateObject(name);
        o->transform().SetPosition(at);
        return o->AddComponent<T>();
    }

    // A contact as the physics world reports it to the side that met `other`.
    static Collision ContactWith(Object& other, Vec3 point, Vec3 normal) {
        Collision c;
        c.object = &other;
        c.contactCount = 1;
        c.points[0].point = point;
        c.points[0].normal = normal;
        return c;
    }

    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    PlayerStats* stats = nullptr;
};

}  // namespace brisal::testing
