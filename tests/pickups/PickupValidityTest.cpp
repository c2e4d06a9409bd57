// Which pickups a ship may take, and what it is offered instead: every swap of the formation, gun,
// bomb, missile and rear-fire rules, drawn many times so the random alternatives show their range.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PickupFixture.h"

namespace brisal::testing {
namespace {

using P = Pickup;

// The defaults describe the plainest ship: single fire, no rear fire, first guns. Types count from
// 0 as guns, lasers, photons, and levels count from 0 too, so type 1 with level 1 is "lasers 2".
// The cases fill the fields by position, so changing their order would quietly swap values such as
// the two ints.
struct ShipState {
    FireFormation::FIRE_FORMATION formation = FireFormation::SINGLE;
    bool behind = false;
    int gunType = 0;
    int gunLevel = 0;
    P::PICKUPS missileUpgrade = P::Invalid;  // collected first, to set the missile type
};

// A valid case must leave alternatives empty, because nothing is gathered for it and the final
// comparison is made all the same.
struct ValidityCase {
    std::string name;
    ShipState ship;
    P::PICKUPS pickup;
    bool valid;
    std::set<P::PICKUPS> alternatives;  // every one must turn up, and nothing else
};

class PickupValidityTest : public PickupTest {
protected:
    // Formation, rear fire and guns are written for each case, defaults included, so they cannot
    // carry over from the case before. The missile type is touched only when an upgrade is named,
    // and goes through HandlePickup as a collected pickup would.
    void Apply(const ShipState& s) {
        formation().SetFormation(s.formation);
        formation().SetEnableBackFire(s.behind);
        guns().gunsType = s.gunType;
        guns().gunLevel = s.gunLevel;
        if (s.missileUpgrade != P::Invalid) rules->HandlePickup(s.missileUpgrade, "test");
    }
};

TEST_F(PickupValidityTest, EachRuleKeepsOrSwapsThePickup) {
    // Weapons are swapped for something above what the ship has: lasers 2 get lasers 3 or photons
    // 1 and 2, while photons 3 are offered only to photons 2. At photons 3 nothing is left above,
    // so a weapon becomes five-way fire. Formations differ at the top: twin on a twin ship is
    // refused, but five-way on a five-way ship is still valid.
    const std::vector<ValidityCase> cases{
        {"single fire takes any formation", {}, P::TwinShot, true, {}},
        {"twin is offered three-way for twin", {FireFormation::TWIN}, P::TwinShot, false, {P::Threeway}},
        {"twin takes three-way", {FireFormation::TWIN}, P::Threeway, true, {}},
        {"three-way is offered three-way for twin",
         {FireFormation::THREEWAY},
         P::TwinShot,
         false,
         {P::Threeway}},
        {"five-way sees five-way for twin", {FireFormation::FIVEWAY}, P::TwinShot, false, {P::Fiveway}},
        {"five-way sees five-way for three-way", {FireFormation::FIVEWAY}, P::Threeway, false, {P::Fiveway}},
        {"five-way takes five-way", {FireFormation::FIVEWAY}, P::Fiveway, true, {}},
        {"guns 1 never get guns 1, nor photons 3",
         {FireFormation::SINGLE, false, 0, 0},
         P::Gun_LVL1,
         false,
         {P::Gun_LVL2, P::Gun_LVL3, P::Laser_LVL1, P::Laser_LVL2, P::Laser_LVL3, P::Photon_LVL1,
          P::Photon_LVL2}},
        {"guns 1 take guns 2", {FireFormation::SINGLE, false, 0, 0}, P::Gun_LVL2, true, {}},
        {"lasers 2 trade guns 3",
         {FireFormation::SINGLE, false, 1, 1},
         P::Gun_LVL3,
         false,
         {P::Laser_LVL3, P::Photon_LVL1, P::Photon_LVL2}},
        {"photons 2 get photons 3 for a laser",
         {FireFormation::SINGLE, false, 2, 1},
         P::Laser_LVL1,
         false,
         {P::Photon_LVL3}},
        {"photons 3 turn a gun into five-way",
         {FireFormation::SINGLE, false, 2, 2},
         P::Gun_LVL1,
         false,
         {P::Fiveway}},
        {"photons 3 turn a laser into five-way",
         {FireFormation::SINGLE, false, 2, 2},
         P::Laser_LVL3,
         false,
         {P::Fiveway}},
        {"photons 3 turn photons 3 into five-way",
         {FireFormation::SINGLE, false, 2, 2},
         P::Photon_LVL3,
         false,
         {P::Fiveway}},
        {"single bombs never appear", {}, P::BombSingle, false, {P::BombRadial, P::BombScatter}},
        {"straight missiles never appear", {}, P::MissileStraight, false, {P::MissileHeat, P::MissileDouble}},
        {"straight missiles take double", {}, P::MissileDouble, true, {}},
        {"heat missiles trade double for heat",
         {.missileUpgrade = P::MissileHeat},
         P::MissileDouble,
         false,
         {P::MissileHeat}},
        {"double missiles trade double for heat",
         {.missileUpgrade = P::MissileDouble},
         P::MissileDouble,
         false,
         {P::MissileHeat}},
        {"rear fire takes rear fire", {}, P::Behind, true, {}},
        {"rear fire already on is offered ammunition", {.behind = true}, P::Behind, false, {P::Ammo}},
        {"coins are always valid", {FireFormation::FIVEWAY, true, 2, 2}, P::Coin, true, {}},
        {"gems are always valid", {}, P::Gem, true, {}},
    };
    MakeShip();
    for (const ValidityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One ship serves the whole table. The setup has to come before Apply, so that the case's
        // own state is the one the draws see.
        rules->OnShipSetup();
        Apply(c.ship);
        std::set<P::PICKUPS> seen;
        // The widest case has seven alternatives. If they are drawn evenly, the chance that a
        // given one is missing after 200 draws is (6/7)^200, around 4 in 10^14. SetUp seeds the
        // generator with a fixed number, so a run can be repeated.
        for (int draw = 0; draw < 200; ++draw) {
            // Gem is no case's alternative, so a call that left the output unwritten would show
            // up, either against Invalid or as a stray member of the set.
            P::PICKUPS alternative = P::Gem;
            EXPECT_EQ(rules->PickupIsValidForPlayer(c.pickup, alternative), c.valid);
            if (c.valid)
                EXPECT_EQ(alternative, P::Invalid);
            else
                seen.insert(alternative);
        }
        EXPECT_EQ(seen, c.alternatives);
    }
}

// FromInt turns a stray number into Invalid, but a cast value goes round it, so Name and
// GetPickupGenericType have to check the range themselves.
TEST_F(PickupValidityTest, KindsOutsideTheTableCountAsInvalidAndNeverReadPastIt) {
    const auto outside = static_cast<P::PICKUPS>(99);
    EXPECT_EQ(P::FromInt(99), P::Invalid);
    EXPECT_EQ(P::FromInt(-1), P::Invalid);
    EXPECT_EQ(P::Name(outside), "Invalid");
    EXPECT_EQ(P::GetPickupGenericType(outside), P::Other);
    EXPECT_EQ(P::Name(static_cast<P::PickupGenericType>(7)), "Other");
    // Level 0 is also the true answer for Gun_LVL1, so the result alone does not tell a coin from
    // a weapon; the log line does.
    EXPECT_EQ(P::PickupWeaponLevel(P::Coin), 0);
    EXPECT_TRUE(log_.Contains("Pickup is not weapon type - no level"));
    // Gun types and levels both run from 0 to 2, so a 3 in either place gives a null table, which
    // a caller has to check for before reading it.
    EXPECT_EQ(PlayerPickup::ValidPickupsForGuns({static_cast<SHIP_GUN_TYPE>(3), 0}), nullptr);
    EXPECT_EQ(PlayerPickup::ValidPickupsForGuns({SHIP_GUN_TYPE::GUNS, 3}), nullptr);
}

TEST_F(PickupValidityTest, ClassificationFollowsTheKindTable) {
    struct Row {
        P::PICKUPS pickup;
        P::PickupGenericType generic;
        bool temporary;
        int level;  // -1: not a weapon
    };
    const std::vector<Row> rows{
        {P::TwinShot, P::Formation, true, -1}, {P::Gem, P::Other, false, -1},
        {P::Coin, P::Other, false, -1},        {P::Gun_LVL1, P::Weapon, true, 0},
        {P::Laser_LVL2, P::Weapon, true, 1},   {P::Photon_LVL3, P::Weapon, true, 2},
        {P::BombRadial, P::Bomb, true, -1},    {P::MissileHeat, P::Missle, true, -1},
        {P::Fiveway, P::Formation, true, -1},  {P::Behind, P::Formation, true, -1},
        {P::Invalid, P::Other, false, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(P::Name(r.pickup)));
        EXPECT_EQ(P::GetPickupGenericType(r.pickup), r.generic);
        EXPECT_EQ(P::PickupIsTemporary(r.pickup), r.temporary);
        // Asking a kind that is no weapon for its level would return 0 and log a message, so those
        // rows are skipped. Levels count from 0: Laser_LVL2 gives 1.
        if (r.level >= 0) {
            EXPECT_EQ(P::PickupWeaponLevel(r.pickup), r.level);
        }
    }
    EXPECT_EQ(P::PickupGunType(P::Laser_LVL3), SHIP_GUN_TYPE::LASERS);
    EXPECT_EQ(P::PickupBombType(P::BombRadial), PersistentData::BOMB_TYPE::RADIAL);
    EXPECT_EQ(P::PickupMissileType(P::MissileDouble), PersistentData::MISSILE_TYPE::DOUBLE);
}

}  // namespace
}  // namespace brisal::testing
