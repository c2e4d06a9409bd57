/*
 * Prepares a world where guns can fire and tests can count the bullets. SetUp registers the
 * component types, initialises the object manager, creates the holder and writes the bullet
 * templates. A test then calls MakeGuns or MakeEnemyGun, which both build on MakeCarrier and set
 * the formation before adding the gun component. BulletsUnderHolder reads the outcome from the
 * holder that SetUp stored.
 */
#pragma once
// The ship fixture plus what guns need: the weapon and enemy types, the object pool, the level's
// "Bullets" holder and small bullet templates in the test's assets. A gun carrier is built in
// code with the emitter nodes of a ship model.

#include <string>

#include "../ship/ShipFixture.h"
#include "enemies/EnemiesTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "shared/GameObjectManager.h"
#include "weapons/AutoFire.h"
#include "weapons/Bullet.h"
#include "weapons/FireFormation.h"
#include "weapons/Guns.h"
#include "weapons/WeaponsTypes.h"

namespace brisal::testing {

class WeaponsTest : public ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterWeaponsTypes();
        RegisterEnemiesTypes();
        DeclareTestLayers();
        GameObjectManager::Initialise();
        bulletsHolder = engine().CreateObject("Bullets");
        // The names come from Guns itself, so a bullet added to that list gets a template here
        // with no change to the fixture.
        for (const std::string& name : Guns::GetBulletResourceNames())
            WriteBullet(Guns::BulletTemplatePath(name), "Bullet");
        WriteBullet("Weapons/Bullets/enemyBullet", "EnemyBullet");
    }

    void WriteBullet(const std::string& path, const std::string& tag) {
        // The raw string is closed and reopened around the tag, which serves as the layer name
        // too: "EnemyBullet" fills both fields. It is spliced in unescaped, so it must not contain
        // quotes or backslashes.
        WriteAsset(path, R"({"name": "b", "tag": ")" + tag + R"(", "layer": ")" + tag + R"(", "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "SphereCollider", "isTrigger": true, "radius": 0.1},
            {"type": "Bullet", "damage": 2}]})");
    }

    // An object with the emitter nodes of a ship model, facing +z, and a fire formation.
    Object* MakeCarrier(const std::string& tag, Vec3 at = Vec3(0, 1, 0)) {
        Object* o = engine().CreateObject("Carrier");
        o->SetTag(tag);
        o->transform().SetPosition(at);
        Object* model = engine().CreateObject("Model", &o->transform());
        // Positions and angles are local to the model, so the nodes follow the carrier wherever it
        // is placed.
        auto node = [&](const char* name, Vec3 p, Vec3 euler = Vec3(0.f)) {
            Object* n = engine().CreateObject(name, &model->transform());
            n->transform().SetLocalPosition(p);
            n->transform().SetLocalEulerAngles(euler);
        };
        node("Single_Fire", Vec3(0, 0, 1.1f));
        node("Fire_Down", Vec3(0, -0.2f, 0.9f));
        node("Twin_Fire01", Vec3(-0.35f, 0, 0.8f));
        node("Twin_Fire02", Vec3(0.35f, 0, 0.8f));
        node("SideWay_Fire01", Vec3(-0.6f, 0, 0.5f));
        node("SideWay_Fire02", Vec3(0.6f, 0, 0.5f));
        // Half a turn about y makes this node face -z, away from the others.
        node("Behind_Fire", Vec3(0, 0, -0.9f), Vec3(0, 180, 0));
        // Names run from Six_Missiles01 to Six_Missiles06, with x going from -0.9 to 0.9 in steps
        // of 0.36.
        for (int i = 0; i < 6; ++i)
            node(("Six_Missiles0" + std::to_string(i + 1)).c_str(), Vec3(-0.9f + 0.36f * i, -0.15f, 0.2f));
        o->AddComponent<FireFormation>();
        return o;
    }

    Guns* MakeGuns(FireFormation::FIRE_FORMATION formation = FireFormation::SINGLE, bool behind = false) {
        Object* o = MakeCarrier("Player");
        o->GetComponent<FireFormation>()->SetFormation(formation);
        o->GetComponent<FireFormation>()->SetEnableBackFire(behind);
        Guns* g = o->AddComponent<Guns>();
        g->enableShooting = true;
        return g;
    }

    AutoFire* MakeEnemyGun(FireFormation::FIRE_FORMATION formation, Vec3 at = Vec3(0, 1, 10)) {
        Object* o = MakeCarrier("Enemy", at);
        o->GetComponent<FireFormation>()->SetFormation(formation);
        AutoFire* a = o->AddComponent<AutoFire>();
        // This path must match the one SetUp writes the enemy template to.
        a->bulletProjectile = TemplateRef("Weapons/Bullets/enemyBullet");
        a->inRange = true;
        return a;
    }

    int BulletsUnderHolder() const { return bulletsHolder->transform().childCount(); }

    // Null until SetUp runs, so BulletsUnderHolder must not be called earlier.
    Object* bulletsHolder = nullptr;
};

}  // namespace brisal::testing
