#pragma once
// The weapons fixture plus what missiles, bombs and the airstrike need: the level's highlighter
// with marker templates, small missile, bomb, blast and airstrike templates, flat ground at height
// 0, enemies to aim at, and a ship carrier with both launchers under it.

#include <string>

#include "WeaponsFixture.h"
#include "enemies/Enemy.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "ship/SlowMotion.h"
#include "weapons/Airstrike.h"
#include "weapons/Bomb.h"
#include "weapons/BombLauncher.h"
#include "weapons/Highlighter.h"
#include "weapons/Missile.h"
#include "weapons/MissileLauncher.h"

namespace brisal::testing {

class LaunchersTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        WriteAsset("Test/PreTarget", R"({"name": "PreTarget"})");
        WriteAsset("Test/Target", R"({"name": "Target"})");
        const std::string missile = R"({"name": "Missile", "tag": "Bullet", "layer": "Bullet", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
            {"type": "Missile", "damage": 20, "movingSpeed": 15, "explosionTemplate": "Test/MissileBlast"}]})";
        WriteAsset("Test/Missile", missile);
        WriteAsset("Test/MissileBlast", R"({"name": "MissileBlast"})");
        for (const char* kind : {"Single", "Scatter", "Radial"})
            WriteAsset(std::string("Test/Bomb") + kind,
                       R"({"name": "Bomb", "tag": "Bullet", "layer": "Bullet", "components": [
                {"type": "Rigidbody", "mass": 1, "constraints": 56},
                {"type": "SphereCollider", "radius": 0.2},
                {"type": "Bomb"}]})");
        for (const char* blast : {"BlastSingle", "BlastScatter", "BlastSecondary", "BlastRadial", "AirBlast"})
            WriteAsset(std::string("Test/") + blast, std::string(R"({"name": ")") + blast + R"("})");
        WriteAsset("Test/AirMissile",
                   R"({"name": "AirMissile", "tag": "Bullet", "layer": "Bullet", "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": false, "constraints": 56},
            {"type": "SphereCollider", "radius": 0.2},
            {"type": "AirstrikeMissile", "explosionTemplate": "Test/AirBlast"}]})");

        // As in a level: projectiles never meet one another.
        const int bullet = Layers::NameToLayer("Bullet");
        Physics().IgnoreLayerCollision(bullet, bullet);

        Object* h = engine().CreateObject("Highlighter");
        highlighter = h->AddComponent<Highlighter>();
        highlighter->targetHUDTemplate = TemplateRef("Test/Target");
        highlighter->_preTargetHUDTemplate = TemplateRef("Test/PreTarget");
    }

    // Slow motion running, as the control starts it for a living ship (these fixtures fly no ship).
    static void RunSlowMotion(SlowMotion& slow) {
        slow.isActive = true;
        slow.playerSpeedMod = slow.slowMoPlayerSpeed;
        slow.gameSpeedMod = slow.slowMoGameSpeed;
    }

    // Killed: dead, or gone already (a destroyed enemy takes its object with it).
    static bool Killed(const Ref<Enemy>& enemy) { return !enemy.Get() || enemy.Get()->isDead; }

    // A wide floor whose top is at height 0.
    Object* MakeGround() {
        Object* g = engine().CreateObject("Ground");
        g->transform().SetPosition(Vec3(0, -0.5f, 20));
        g->AddComponent<BoxCollider>()->SetSize(Vec3(200, 1, 200));
        return g;
    }

    // An enemy with a unit box collider and one lit mesh (rim-lit: the highlighter tints it).
    Enemy* MakeEnemy(Vec3 at, float health = 1000) {
        Object* o = engine().CreateObject("Enemy");
        o->SetTag("Enemy");
        o->SetLayer(Layers::NameToLayer("Enemy"));
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize(Vec3(1));
        Object* look = engine().CreateObject("Look", &o->transform());
        look->AddComponent<MeshRenderer>()->mesh = "Box";
        Enemy* e = o->AddComponent<Enemy>();
        e->health = health;
        return e;
    }

    MissileLauncher* MakeMissileLauncher(MissileLauncher::MISSILE_TYPE type,
                                         FireFormation::FIRE_FORMATION formation, int stock,
                                         Vec3 at = Vec3(0, 1, 0)) {
        Object* ship = MakeCarrier("Player", at);
        ship->GetComponent<FireFormation>()->SetFormation(formation);
        MissileLauncher* m =
            engine().CreateObject("Launchers", &ship->transform())->AddComponent<MissileLauncher>();
        m->missileTemplateStraight = m->missileTemplateHeatSeeking = m->missileTemplateHeatSeekingX2 =
            TemplateRef("Test/Missile");
        m->type = type;
        m->capacity = 10;
        m->totalBullets = stock;
        return m;
    }

    BombLauncher* MakeBombLauncher(BombLauncher::BOMB_TYPE type, int stock = 5, Vec3 at = Vec3(0, 3, 0)) {
        Object* o = engine().CreateObject("BombLauncher");
        o->transform().SetPosition(at);
        BombLauncher* b = o->AddComponent<BombLauncher>();
        b->bombTemplate_single = TemplateRef("Test/BombSingle");
        b->bombTemplate_scatter = TemplateRef("Test/BombScatter");
        b->bombTemplate_radial = TemplateRef("Test/BombRadial");
        b->explosionTemplateSingle = TemplateRef("Test/BlastSingle");
        b->explosionTemplateScatter = TemplateRef("Test/BlastScatter");
        b->explosionTemplateScatterSecondary = TemplateRef("Test/BlastSecondary");
        b->explosionTemplateRadial = TemplateRef("Test/BlastRadial");
        b->type = type;
        b->totalBullets = stock;
        return b;
    }

    std::vector<Missile*> MissilesInFlight() const {
        std::vector<Missile*> out;
        for (Missile* m : engine_->FindObjectsOfType<Missile>())
            if (m->isLaunched && !GameObjectManager::IsInPool(&m->object())) out.push_back(m);
        return out;
    }

    int CountNamed(const std::string& name) const {
        int n = 0;
        for (const auto& o : engine_->objects()) n += o && o->name() == name && !o->IsBeingDestroyed();
        return n;
    }

    // Presses a finger on a world point, as seen by the main camera, for one frame.
    void TapAt(const Vec3& world) {
        const Vec3 screen = Camera::main()->WorldToScreenPoint(world);
        script().Press(42, Vec2(screen.x, screen.y)).Wait().Release(42);
    }

    static Color RimOf(const Enemy& e) {
        return e.object().GetComponentInChildren<MeshRenderer>()->sharedMaterial()->RimColor();
    }

    Highlighter* highlighter = nullptr;
};

}  // namespace brisal::testing
