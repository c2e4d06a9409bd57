// Temporary power-ups: what each one changes, when it runs out (20 seconds of the unscaled clock
// for weapons and formations, the next launch for missiles and bombs, death for all) and that the
// ship then has exactly its own equipment back, the advert's boost on top.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PickupFixture.h"

namespace brisal::testing {
namespace {

using P = Pickup;

// What a pickup may change on the ship, read in one go.
struct Equipment {
    FireFormation::FIRE_FORMATION formation;
    bool behind;
    int gunType, gunLevel;
    PersistentData::MISSILE_TYPE missile;
    PersistentData::BOMB_TYPE bomb;
    bool operator==(const Equipment&) const = default;
};

class TemporaryPickupTest : public PickupTest {
protected:
    Equipment Now() {
        return {formation().fireFormation, formation().enableBehind, guns().gunsType,
                guns().gunLevel,           rules->MissileType(),     rules->BombType()};
    }
    Equipment Own() {
        const ShipRunValues& v = *ship->shipValues();
        return {v.formation,
                v.backFire,
                static_cast<int>(v.gunType),
                v.gunLevel,
                static_cast<PersistentData::MISSILE_TYPE>(v.missileType),
                static_cast<PersistentData::BOMB_TYPE>(v.bombType)};
    }
};

struct RevertCase {
    P::PICKUPS pickup;
    std::function<void(Equipment&)> changes;  // what the pickup does to the ship's own equipment
};

// Every temporary pickup changes what it should, and each way of ending it puts back exactly the
// ship's own equipment: the formation together with its rear fire, and for missiles and bombs the
// type alone.
TEST_F(TemporaryPickupTest, EveryTemporaryPickupChangesItsPartAndEachEndingRevertsIt) {
    using E = Equipment;
    const std::vector<RevertCase> cases{
        {P::TwinShot, [](E& e) { e.formation = FireFormation::TWIN; }},
        {P::Threeway, [](E& e) { e.formation = FireFormation::THREEWAY; }},
        {P::Fiveway, [](E& e) { e.formation = FireFormation::FIVEWAY; }},
        {P::Behind, [](E& e) { e.behind = true; }},
        {P::Gun_LVL3, [](E& e) { e.gunType = 0, e.gunLevel = 2; }},
        {P::Laser_LVL1, [](E& e) { e.gunType = 1, e.gunLevel = 0; }},
        {P::Laser_LVL2, [](E& e) { e.gunType = 1, e.gunLevel = 1; }},
        {P::Photon_LVL3, [](E& e) { e.gunType = 2, e.gunLevel = 2; }},
        {P::BombRadial, [](E& e) { e.bomb = PersistentData::BOMB_TYPE::RADIAL; }},
        {P::BombScatter, [](E& e) { e.bomb = PersistentData::BOMB_TYPE::SCATTER; }},
        {P::MissileHeat, [](E& e) { e.missile = PersistentData::MISSILE_TYPE::HEAT; }},
        {P::MissileDouble, [](E& e) { e.missile = PersistentData::MISSILE_TYPE::DOUBLE; }},
    };
    struct Ending {
        std::string name;
        std::function<void(TemporaryPickupTest&, P::PICKUPS)> end;
        bool endsWeaponsAndFormations, endsMissilesAndBombs;
    };
    const std::vector<Ending> endings{
        {"20 seconds", [](TemporaryPickupTest& t, P::PICKUPS) { t.Seconds(20.1); }, true, false},
        {"a launch",
         [](TemporaryPickupTest& t, P::PICKUPS p) {
             if (P::GetPickupGenericType(p) == P::Missle) t.ship->OnShotTargetedMissile();
             if (P::GetPickupGenericType(p) == P::Bomb) t.ship->OnLaunchedBomb();
             t.Steps(1);
         },
         false, true},
        {"death", [](TemporaryPickupTest& t, P::PICKUPS) { t.ship->OnDeath("test"), t.Steps(1); }, true,
         true},
    };
    for (const Ending& ending : endings) {
        for (const RevertCase& c : cases) {
            SCOPED_TRACE(std::string(P::Name(c.pickup)) + " ended by " + ending.name);
            Fresh();
            MakeShip();
            ASSERT_TRUE(ship->shipValues());
            const Equipment own = Own();
            ASSERT_EQ(Now(), own);
            Equipment changed = own;
            c.changes(changed);
            ASSERT_NE(changed, own) << "the saved ship already has what this pickup gives";

            rules->HandlePickup(c.pickup, "test");
            EXPECT_EQ(Now(), changed);
            ASSERT_NE(rules->TemporaryPickup(P::GetPickupGenericType(c.pickup)), nullptr);

            ending.end(*this, c.pickup);
            const P::PickupGenericType g = P::GetPickupGenericType(c.pickup);
            const bool ends = (g == P::Weapon || g == P::Formation) ? ending.endsWeaponsAndFormations
                                                                    : ending.endsMissilesAndBombs;
            EXPECT_EQ(Now(), ends ? own : changed);
            EXPECT_EQ(rules->TemporaryPickup(g) == nullptr, ends);
        }
    }
}

TEST_F(TemporaryPickupTest, TemporariesRunOnTheUnscaledClockThroughPausesAndATimeScale) {
    MakeShip();
    const Equipment own = Own();
    engine().clock().timeScale = 0.25f;  // the game never does this; the timer must not care
    ship->pauseGame(true);
    rules->HandlePickup(P::Laser_LVL2, "test");
    Seconds(15);
    rules->HandlePickup(P::Photon_LVL1, "test");  // the newer weapon restarts the weapon's time
    Seconds(19.8);
    EXPECT_EQ(guns().gunsType, 2);
    EXPECT_EQ(guns().gunLevel, 0);
    Seconds(0.4);
    EXPECT_EQ(Now(), own);
}

TEST_F(TemporaryPickupTest, OnlyAPickupOfTheSameKindRestartsTheTime) {
    MakeShip();
    rules->HandlePickup(P::TwinShot, "test");
    Seconds(15);
    rules->HandlePickup(P::Gun_LVL3, "test");  // a weapon: the formation keeps its own time
    Seconds(5.2);
    EXPECT_EQ(formation().fireFormation, Own().formation);
    EXPECT_EQ(guns().gunLevel, 2);
}

// The advert's boost is applied at set-up, never runs out, and comes back on top when a pickup of
// its own kind ends.
TEST_F(TemporaryPickupTest, TheAdvertBoostOutlastsPickupsOfItsKind) {
    MakeShip();
    rules->HandlePickup(P::Laser_LVL3, PlayerPickup::kVideoAdBoostOrigin);
    EXPECT_EQ(rules->TemporaryPickup(P::Weapon), nullptr);
    Seconds(25);
    EXPECT_EQ(guns().gunsType, 1);
    rules->HandlePickup(P::Photon_LVL1, "test");
    Seconds(20.1);
    EXPECT_EQ(guns().gunsType, 1);
    EXPECT_EQ(guns().gunLevel, 2);
}

TEST_F(TemporaryPickupTest, ALaunchWithNoPickupRevertsNothing) {
    MakeShip();
    EXPECT_FALSE(rules->TryRevertTemporaryPickup(P::Missle));
    rules->HandlePickup(P::MissileHeat, "test");
    EXPECT_TRUE(rules->TryRevertTemporaryPickup(P::Missle));
    EXPECT_FALSE(rules->TryRevertTemporaryPickup(P::Bomb));
}

// Launcher pickups reach the launchers themselves: ammunition fills their stock (never past the
// capacity), a type is what the next launch fires, and its end (here a death) gives the ship's
// own type back.
TEST_F(TemporaryPickupTest, LauncherPickupsChangeTheLaunchers) {
    MakeShip();
    MissileLauncher& missiles = *ship->m_xMissileLauncher.Get();
    BombLauncher& bombs = *ship->m_xBombLauncher.Get();
    missiles.totalBullets = 1;
    bombs.totalBullets = bombs.capacity;
    rules->HandlePickup(P::MissileAmmo, "Test");
    rules->HandlePickup(P::BombAmmo, "Test");
    EXPECT_EQ(missiles.totalBullets, 2);
    EXPECT_EQ(bombs.totalBullets, bombs.capacity) << "a full launcher stays full";

    const Equipment own = Own();
    rules->HandlePickup(P::MissileHeat, "Test");
    rules->HandlePickup(P::BombScatter, "Test");
    EXPECT_EQ(missiles.type, PersistentData::MISSILE_TYPE::HEAT);
    EXPECT_EQ(bombs.type, PersistentData::BOMB_TYPE::SCATTER);
    ship->OnDeath("test");
    Steps(1);
    EXPECT_EQ(missiles.type, own.missile);
    EXPECT_EQ(bombs.type, own.bomb);
    EXPECT_EQ(missiles.totalBullets, 2) << "an expiry refills nothing";
}

}  // namespace
}  // namespace brisal::testing
