#pragma once
// The game's types and assets, a saved game whose active ship "A" flies single fire, guns at
// level 1, straight missiles and single bombs, and a ship built from the parts the pickups change
// (formation, guns, the ship and its pickup rules). Frames are one physics step long.

#include <gtest/gtest.h>

#include "data/PlayerData.h"
#include "persistence/SaveFixture.h"
#include "pickups/Pickup.h"
#include "pickups/PlayerPickup.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/physics/Physics.h"
#include "ship/Player.h"
#include "ship/PlayerHull.h"
#include "ship/PlayerOuterTrigger.h"
#include "weapons/BombLauncher.h"
#include "weapons/FireFormation.h"
#include "weapons/Guns.h"
#include "weapons/MissileLauncher.h"

namespace brisal::testing {

class PickupTest : public SaveTest {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        SaveTest::SetUp();
        UseCatalogue({"A", "B"});
        StoreRecord(PlayedRecord());
        StartManager();
        Random::Seed(11);
    }

public:
    // A new engine and saved game, for tables whose cases each need a ship of their own.
    void Fresh() {
        TearDown();
        SetUp();
    }

    Player* MakeShip(Vec3 at = Vec3(0, 2, 0)) {
        Object* o = engine().CreateObject("Ship");
        o->SetTag("Player");
        o->transform().SetPosition(at);
        o->SetLayer(Layers::NameToLayer("Player"));
        engine().CreateObject("OuterTrigger", &o->transform())->AddComponent<PlayerOuterTrigger>();
        // The hull trigger the ship collects through, on a body held still as the ship's is.
        Object* hull = engine().CreateObject("HullTrigger", &o->transform());
        hull->SetLayer(Layers::NameToLayer("Player"));
        auto* box = hull->AddComponent<BoxCollider>();
        box->SetSize(Vec3(1.2f, 0.4f, 1.6f));
        box->SetTrigger(true);
        hull->AddComponent<PlayerHull>();
        auto* body = o->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
        o->AddComponent<FireFormation>();
        o->AddComponent<Guns>();
        Object* launchers = engine().CreateObject("Launchers", &o->transform());
        launchers->AddComponent<MissileLauncher>();
        launchers->AddComponent<BombLauncher>();
        ship = o->AddComponent<Player>();
        rules = ship->GetPlayerPickup();
        Steps(2);
        return ship;
    }

    // The player-data service, whose charges give the magnet and the coin multiplier.
    void GiveCharges() { engine().CreateObject("PlayerData")->AddComponent<PlayerData>(); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine().Step(kStep);
    }
    void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }

    FireFormation& formation() { return *ship->fireFormation.Get(); }
    Guns& guns() { return *ship->m_xGuns.Get(); }

    Player* ship = nullptr;
    PlayerPickup* rules = nullptr;
};

}  // namespace brisal::testing
