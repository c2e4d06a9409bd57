#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CatalogueFixture.h"

namespace brisal {
namespace {

using testing::AlphaShip;
using testing::CatalogueTest;
using testing::IntLine;
using testing::OneLevelShip;

using W = ShipDataWrapper;
using StatField = PlayerStat PlayerStatsData::*;

const StatField kMaxedStats[] = {
    &PlayerStatsData::maxedGunLevelUpgradeOnShip, &PlayerStatsData::maxedAmmoCapacityUpgradeOnShip,
    &PlayerStatsData::maxedBombCapacityUpgradeOnShip, &PlayerStatsData::maxedMissleCapacityUpgradeOnShip};

// Every line of the getter fixture at its last level, backfire bought: nothing left to buy.
void MaxEverything(ShipSaveData& s, const ShipData2& ship) {
    s.m_iShieldUpgradeLevel = int(ship.m_xShieldStatData.size()) - 1;
    s.m_iSlowMotionUpgradeLevel = int(ship.m_xSlowMotionStatData.size()) - 1;
    s.m_iGunTypeUpgradeLevel = int(ship.m_xGunStatData.size()) - 1;
    s.m_iFormationUpgradeLevel = int(ship.m_xFormationStatData.size()) - 1;
    s.m_iFirerateUpgradeLevel = int(ship.m_xFirerateStatData.size()) - 1;
    s.m_iAmmoCapacityUpgradeLevel = int(ship.m_xAmmoCapacityStatData.size()) - 1;
    s.m_iAmmoUpgradeLevel = int(ship.m_xAmmoStatData.size()) - 1;
    s.m_iBombCapacityUpgradeLevel = int(ship.m_xBombCapacityStatData.size()) - 1;
    s.m_iMissileCapacityUpgradeLevel = int(ship.m_xMissileCapacityStatData.size()) - 1;
    s._backFireEnabled = true;
}

class ShipUpgradeTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Install({AlphaShip()});
    }
    int Maxed() { return Achievements().shipUpgradesMaxed.Value(); }
};

// Each upgrade raises its own level by one and counts as "upgraded anything"; the four lines
// with a "maxed" statistic raise it on the upgrade that reaches the top, and only then. At the
// top there is no next level: the upgrade is refused and counts nothing.
TEST_F(ShipUpgradeTest, EachUpgradeRaisesItsLevelAndCountsItsStatistics) {
    struct Line {
        const char* name;
        void (W::*upgrade)();
        std::int32_t ShipSaveData::*level;
        int levels;
        StatField maxedStat;  // null: no line statistic
    };
    const Line lines[] = {
        {"shield", &W::UpgradeShield, &ShipSaveData::m_iShieldUpgradeLevel, 3, nullptr},
        {"slow motion", &W::UpgradeSlowMotion, &ShipSaveData::m_iSlowMotionUpgradeLevel, 2, nullptr},
        {"gun", &W::UpgradeGunType, &ShipSaveData::m_iGunTypeUpgradeLevel, 3,
         &PlayerStatsData::maxedGunLevelUpgradeOnShip},
        {"formation", &W::UpgradeFormation, &ShipSaveData::m_iFormationUpgradeLevel, 3, nullptr},
        {"fire rate", &W::UpgradeFirerate, &ShipSaveData::m_iFirerateUpgradeLevel, 3, nullptr},
        {"ammo capacity", &W::UpgradeAmmoCapacity, &ShipSaveData::m_iAmmoCapacityUpgradeLevel, 2,
         &PlayerStatsData::maxedAmmoCapacityUpgradeOnShip},
        {"ammo", &W::UpgradeAmmo, &ShipSaveData::m_iAmmoUpgradeLevel, 3, nullptr},
        {"bomb capacity", &W::UpgradeBombCapacity, &ShipSaveData::m_iBombCapacityUpgradeLevel, 2,
         &PlayerStatsData::maxedBombCapacityUpgradeOnShip},
        {"missile capacity", &W::UpgradeMissileCapacity, &ShipSaveData::m_iMissileCapacityUpgradeLevel, 2,
         &PlayerStatsData::maxedMissleCapacityUpgradeOnShip},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        saves_.clear();
        Stats() = PlayerStatsData();
        ShipDataWrapper ship = Wrap("alpha");
        for (int k = 1; k < line.levels; ++k) {
            SCOPED_TRACE(k);
            (ship.*line.upgrade)();
            EXPECT_EQ(Save("alpha").*line.level, k);
            EXPECT_EQ(Stats().upgradeAnythingOnShip.Value(), k);
            for (StatField stat : kMaxedStats) {
                const bool reachedTop = stat == line.maxedStat && k == line.levels - 1;
                EXPECT_EQ((Stats().*stat).Value(), reachedTop ? 1 : 0);
            }
        }
        log_.Clear();
        (ship.*line.upgrade)();
        EXPECT_EQ(Save("alpha").*line.level, line.levels - 1);
        EXPECT_EQ(Stats().upgradeAnythingOnShip.Value(), line.levels - 1);
        if (line.maxedStat) {
            EXPECT_EQ((Stats().*line.maxedStat).Value(), 1);
        }
        EXPECT_TRUE(log_.ContainsSubstring("the upgrade is ignored"));
    }
}

TEST_F(ShipUpgradeTest, BackfireIsBoughtOnce) {
    ShipDataWrapper ship = Wrap("alpha");
    ship.UpgradeBackFire();
    EXPECT_TRUE(Save("alpha")._backFireEnabled);
    EXPECT_EQ(Stats().upgradeAnythingOnShip.Value(), 1);
    ship.UpgradeBackFire();
    EXPECT_EQ(Stats().upgradeAnythingOnShip.Value(), 1);
    EXPECT_TRUE(log_.ContainsSubstring("ship alpha has no backfire level after 1; the upgrade is ignored"));
}

// The ten lines are tested in a fixed order; the first one not maxed is named and the answer is true.
TEST_F(ShipUpgradeTest, UpgradesAvailableNamesTheFirstLineNotMaxed) {
    struct Line {
        const char* message;
        std::function<void(ShipSaveData&)> unmax;
    };
    const Line lines[] = {
        {"Shield not maxed", [](ShipSaveData& s) { s.m_iShieldUpgradeLevel = 0; }},
        {"Slow Mo not maxed", [](ShipSaveData& s) { s.m_iSlowMotionUpgradeLevel = 0; }},
        {"Gun level not maxed", [](ShipSaveData& s) { s.m_iGunTypeUpgradeLevel = 1; }},
        {"Formation not maxed", [](ShipSaveData& s) { s.m_iFormationUpgradeLevel = 1; }},
        {"Firerate not maxed", [](ShipSaveData& s) { s.m_iFirerateUpgradeLevel = 0; }},
        {"Ammo capacity not maxed", [](ShipSaveData& s) { s.m_iAmmoCapacityUpgradeLevel = 0; }},
        {"Ammo max not maxed", [](ShipSaveData& s) { s.m_iAmmoUpgradeLevel = 1; }},
        {"Bomb capacity not maxed", [](ShipSaveData& s) { s.m_iBombCapacityUpgradeLevel = 0; }},
        {"Missile capacity not maxed", [](ShipSaveData& s) { s.m_iMissileCapacityUpgradeLevel = 0; }},
        {"BackFire not maxed", [](ShipSaveData& s) { s._backFireEnabled = false; }},
    };
    const ShipData2 alpha = AlphaShip();
    ShipDataWrapper ship = Wrap("alpha");

    MaxEverything(Save("alpha"), alpha);
    log_.Clear();
    EXPECT_FALSE(ship.UpgradesAvailable());
    EXPECT_TRUE(log_.Lines().empty());

    for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].message);
        // This line and every later one open: only this one is named.
        MaxEverything(Save("alpha"), alpha);
        for (size_t j = i; j < std::size(lines); ++j) lines[j].unmax(Save("alpha"));
        log_.Clear();
        EXPECT_TRUE(ship.UpgradesAvailable());
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(log_.Lines()[0].text, lines[i].message);
    }
}

// A value line is maxed once its value is the last entry's value, though more entries may follow.
TEST_F(ShipUpgradeTest, ARepeatedLastValueCountsAsMaxedWhenReached) {
    ShipData2 repeat = AlphaShip();
    repeat.m_id = "repeat";
    repeat.m_xShieldStatData = IntLine({{10, 100}, {20, 200}, {20, 0}});
    Restart();
    Install({repeat});
    ShipDataWrapper ship = Wrap("repeat");
    MaxEverything(Save("repeat"), repeat);
    Save("repeat").m_iShieldUpgradeLevel = 1;
    EXPECT_EQ(ship.GetShieldValue(), ship.GetShieldMaxValue());
    EXPECT_FALSE(ship.UpgradesAvailable());
}

// The gun line is finished at its last entry, whatever level within its gun kind that entry has:
// a line going on from cannons to lasers ends on laser level 0, and an entry with a high level in
// its kind part-way down the line does not end it early.
TEST_F(ShipUpgradeTest, GunLineIsMaxedAtItsLastEntry) {
    ShipData2 jump = AlphaShip();
    jump.m_id = "jump";
    jump.m_xGunStatData = {
        {SHIP_GUN_TYPE::GUNS, 0, 100}, {SHIP_GUN_TYPE::GUNS, 2, 200}, {SHIP_GUN_TYPE::LASERS, 1, 0}};
    // The last two entries fire the same gun: the line is not finished on the first of them.
    ShipData2 repeat = AlphaShip();
    repeat.m_id = "repeat";
    repeat.m_xGunStatData = {
        {SHIP_GUN_TYPE::GUNS, 0, 100}, {SHIP_GUN_TYPE::GUNS, 1, 200}, {SHIP_GUN_TYPE::GUNS, 1, 0}};
    Restart();
    Install({AlphaShip(), jump, repeat});
    struct Case {
        const char* ship;
        int level;
        bool maxed;
    };
    const Case cases[] = {
        {"alpha", 1, false}, {"alpha", 2, true},  // laser level 0, the last of three entries
        {"jump", 1, false},                       // cannon level 2, one entry still to come
        {"jump", 2, true},   {"repeat", 1, false}, {"repeat", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ship) + " " + std::to_string(c.level));
        ShipDataWrapper ship = Wrap(c.ship);
        const std::string id = c.ship;
        MaxEverything(Save(c.ship), id == "alpha" ? AlphaShip() : id == "jump" ? jump : repeat);
        Save(c.ship).m_iGunTypeUpgradeLevel = c.level;
        EXPECT_EQ(ship.IsGunLevelMaxed(), c.maxed);
        EXPECT_EQ(ship.UpgradesAvailable(), !c.maxed);
    }

    // Buying the last gun level of the cannon-to-laser line completes the ship.
    saves_.clear();
    ShipDataWrapper ship = Wrap("alpha");
    MaxEverything(Save("alpha"), AlphaShip());
    Save("alpha").m_iGunTypeUpgradeLevel = 1;
    ship.UpgradeGunType();
    EXPECT_EQ(Stats().maxedGunLevelUpgradeOnShip.Value(), 1);
    EXPECT_EQ(Maxed(), 1);
}

TEST_F(ShipUpgradeTest, BuyingTheLastMissingLineCountsTheShipAsFullyUpgradedOnce) {
    Restart();
    ShipData2 formations = OneLevelShip("formations");
    // Two entries of the same formation: maxed by value from the first, one level still listed.
    formations.m_xFormationStatData = {{FireFormationKind::TWIN, 50}, {FireFormationKind::TWIN, 0}};
    Install({OneLevelShip("one", "Ships/Falcon"), OneLevelShip("nameless", ""), formations});

    ShipDataWrapper one = Wrap("one");
    EXPECT_TRUE(one.UpgradesAvailable());  // backfire not bought yet
    one.UpgradeBackFire();
    EXPECT_EQ(Maxed(), 1);
    EXPECT_EQ(Stats().upgradeAnythingOnShip.Value(), 1);
    EXPECT_TRUE(log_.Contains("Event: OnShipMaxUpgrade: Falcon"));

    log_.Clear();
    Wrap("nameless").UpgradeBackFire();
    EXPECT_EQ(Maxed(), 2);
    EXPECT_TRUE(log_.Contains("Event: OnShipMaxUpgrade: error"));

    // Already fully upgraded: a further level that changes no value is not a second completion.
    ShipDataWrapper ship = Wrap("formations");
    ship.UpgradeBackFire();
    EXPECT_EQ(Maxed(), 3);
    ship.UpgradeFormation();
    EXPECT_EQ(Save("formations").m_iFormationUpgradeLevel, 1);
    EXPECT_EQ(Maxed(), 3);
}

TEST_F(ShipUpgradeTest, AnUpgradeThatLeavesALineOpenDoesNotCountTheShip) {
    ShipDataWrapper ship = Wrap("alpha");
    MaxEverything(Save("alpha"), AlphaShip());
    Save("alpha").m_iShieldUpgradeLevel = 0;
    Save("alpha")._backFireEnabled = false;
    ship.UpgradeBackFire();
    EXPECT_EQ(Maxed(), 0);
    ship.UpgradeShield();
    EXPECT_EQ(Maxed(), 0);  // 20 of 30
    ship.UpgradeShield();
    EXPECT_EQ(Maxed(), 1);
}

// Upgrades work without the statistics and achievements services (a tool, an early call).
TEST_F(ShipUpgradeTest, UpgradesWithoutTheServicesStillChangeTheSaveEntry) {
    Destroy(PlayerStats::instance());
    Destroy(AchievementsManager::instance());
    Frames(1);
    ASSERT_EQ(PlayerStats::instance(), nullptr);
    ShipDataWrapper ship = Wrap("alpha");
    ship.UpgradeShield();
    ship.UpgradeBackFire();
    EXPECT_EQ(Save("alpha").m_iShieldUpgradeLevel, 1);
    EXPECT_TRUE(Save("alpha")._backFireEnabled);
}

}  // namespace
}  // namespace brisal
