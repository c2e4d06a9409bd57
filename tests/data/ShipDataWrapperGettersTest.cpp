/*
 * Checks what ShipDataWrapper answers about a ship, using the fixture's "alpha" with known levels,
 * prices and stocks. A wrapper joins a catalogue ship with a save entry and looks the level up on
 * each call. The tests can therefore change the entry through Save and ask the same wrapper again.
 * Similar getters are covered by tables of member pointers, so a new value line or stock kind
 * mostly needs a new table row. The last test builds wrappers directly, without a save entry or
 * without a ship.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "platform/engine/Resources.h"

namespace brisal {
namespace {

using testing::AlphaShip;
using testing::CatalogueTest;

using Getter = std::function<int(const ShipDataWrapper&)>;

// One value line: the save entry's level, the value, maximum and price getters, and what the
// fixture lists at each level.
struct ValueLine {
    const char* name;
    // Names the field in the save entry without being tied to one entry; it is applied as
    // Save("alpha").*line.level.
    std::int32_t ShipSaveData::*level;
    Getter value, max, cost;
    // Both lists are indexed by level. A cost is the price of the step to the next level, which is
    // why the last one is 0.
    std::vector<int> values, costs;
};

// The numbers repeat what the fixture's alpha ship lists and must change along with it. For
// shields, level 1 gives 20 and the next step costs 200. The ammo maximum is the last entry of its
// own list, 200, even while the ammo capacity is only 100.
std::vector<ValueLine> ValueLines() {
    using W = ShipDataWrapper;
    return {
        {"shield",
         &ShipSaveData::m_iShieldUpgradeLevel,
         &W::GetShieldValue,
         &W::GetShieldMaxValue,
         &W::GetShieldUpgradeCost,
         {10, 20, 30},
         {100, 200, 0}},
        {"slow motion",
         &ShipSaveData::m_iSlowMotionUpgradeLevel,
         &W::GetSlowMotionValue,
         &W::GetSlowMotionMaxValue,
         &W::GetSlowMotionUpgradeCost,
         {3, 5},
         {50, 0}},
        {"formation",
         &ShipSaveData::m_iFormationUpgradeLevel,
         [](const W& w) { return static_cast<int>(w.GetFormationValue()); },
         [](const W& w) { return static_cast<int>(w.GetFormationMaxValue()); },
         &W::GetFormationUpgradeCost,
         {FireFormationKind::SINGLE, FireFormationKind::TWIN, FireFormationKind::FIVEWAY},
         {300, 600, 0}},
        {"fire rate",
         &ShipSaveData::m_iFirerateUpgradeLevel,
         &W::GetFirerateValue,
         &W::GetFirerateMaxValue,
         &W::GetFirerateUpgradeCost,
         {1, 2, 4},
         {10, 20, 0}},
        {"ammo capacity",
         &ShipSaveData::m_iAmmoCapacityUpgradeLevel,
         &W::GetAmmoCapacityValue,
         &W::GetAmmoCapacityMaxValue,
         &W::GetAmmoCapacityUpgradeCost,
         {100, 200},
         {30, 0}},
        {"ammo",
         &ShipSaveData::m_iAmmoUpgradeLevel,
         &W::GetAmmoValue,
         &W::GetAmmoMaxValue,
         &W::GetAmmoUpgradeCost,
         {50, 100, 200},
         {40, 45, 0}},
        {"bomb capacity",
         &ShipSaveData::m_iBombCapacityUpgradeLevel,
         &W::GetBombCapacityValue,
         &W::GetBombCapacityMaxValue,
         &W::GetBombCapacityUpgradeCost,
         {1, 2},
         {60, 0}},
        {"missile capacity",
         &ShipSaveData::m_iMissileCapacityUpgradeLevel,
         &W::GetMissileCapacityValue,
         &W::GetMissileCapacityMaxValue,
         &W::GetMissileCapacityUpgradeCost,
         {2, 4},
         {70, 0}},
    };
}

class ShipDataWrapperGettersTest : public CatalogueTest {
protected:
    // The catalogue has to be installed before a test calls Wrap, which looks the ship up by its
    // id.
    void SetUp() override {
        CatalogueTest::SetUp();
        Install({AlphaShip()});
    }
};

TEST_F(ShipDataWrapperGettersTest, ValueLinesReadTheEntryAtTheSavedLevel) {
    for (const ValueLine& line : ValueLines()) {
        SCOPED_TRACE(line.name);
        ShipDataWrapper ship = Wrap("alpha");
        for (size_t level = 0; level < line.values.size(); ++level) {
            SCOPED_TRACE(level);
            // Written after the wrapper was made, on purpose: the wrapper must see the new level
            // and not one it remembered.
            Save("alpha").*line.level = static_cast<std::int32_t>(level);
            EXPECT_EQ(line.value(ship), line.values[level]);
            EXPECT_EQ(line.cost(ship), line.costs[level]);
            // The maximum is asked for at every level, as it must not depend on the saved one.
            EXPECT_EQ(line.max(ship), line.values.back());
        }
        // A level past the list (a hand-edited save) reads the last entry.
        Save("alpha").*line.level = static_cast<std::int32_t>(line.values.size()) + 4;
        // With three entries the saved level is 3 + 4 = 7. Value and price both fall back to the
        // last entry, so such a save looks fully upgraded.
        EXPECT_EQ(line.value(ship), line.values.back());
        EXPECT_EQ(line.cost(ship), line.costs.back());
        // All lines share the same save entry, so the level goes back to 0 before the next line is
        // tried.
        Save("alpha").*line.level = 0;
    }
}

TEST_F(ShipDataWrapperGettersTest, GunLineGivesKindLevelAndPictureOfTheSavedEntry) {
    struct Case {
        int level;
        SHIP_GUN_TYPE type;
        int gunLevel, cost, image;
    };
    // The price belongs to the step away from a level: 110 leads to the second gun level, 220 to
    // lasers, and 0 ends the line. Picture numbers leave room for three levels per kind, so guns
    // at level 1 have picture 1 and lasers at level 0 have picture 3.
    const Case cases[] = {
        {0, SHIP_GUN_TYPE::GUNS, 0, 110, 0},
        {1, SHIP_GUN_TYPE::GUNS, 1, 220, 1},
        {2, SHIP_GUN_TYPE::LASERS, 0, 0, 3},
        {7, SHIP_GUN_TYPE::LASERS, 0, 0, 3},  // past the list: the last entry
    };
    ShipDataWrapper ship = Wrap("alpha");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Save("alpha").m_iGunTypeUpgradeLevel = c.level;
        EXPECT_EQ(ship.GetGunTypeValue(), c.type);
        EXPECT_EQ(ship.GetGunLevelValue(), c.gunLevel);
        EXPECT_EQ(ship.GetGunTypeUpgradeCost(), c.cost);
        EXPECT_EQ(ship.GetGunImageIndex(), c.image);
        // The level itself is returned as saved, even 7 with only 3 entries, while the other
        // getters use the last entry. Code that indexes a list by this number has to limit it
        // first.
        EXPECT_EQ(ship.GetGunTypeUpgradeLevel(), c.level);
        EXPECT_EQ(ship.GetGunTypeNumUpgrades(), 3);
    }
}

TEST_F(ShipDataWrapperGettersTest, LevelCountsAndBackfire) {
    ShipDataWrapper ship = Wrap("alpha");
    Save("alpha").m_iFormationUpgradeLevel = 1;
    EXPECT_EQ(ship.GetFormationUpgradeLevel(), 1);
    EXPECT_EQ(ship.GetFormationNumUpgrades(), 3);
    EXPECT_FALSE(ship.GetBackFire());
    EXPECT_EQ(ship.GetBackFireCost(), 500);
    Save("alpha")._backFireEnabled = true;
    EXPECT_TRUE(ship.GetBackFire());
    // Unlike the value lines, the backfire price does not drop to 0 once it is bought. Whether it
    // can still be bought has to be read from GetBackFire.
    EXPECT_EQ(ship.GetBackFireCost(), 500);
}

TEST_F(ShipDataWrapperGettersTest, IdentityPriceUnlockAndTemplate) {
    ShipDataWrapper ship = Wrap("alpha");
    EXPECT_EQ(ship.GetShipID(), "alpha");
    EXPECT_EQ(ship.GetUnlockCost(), 1234);
    EXPECT_TRUE(ship.GetEnabled());
    EXPECT_FALSE(ship.IsUnlocked());
    // No coins are involved here: Unlock only sets the flag in the save entry.
    ship.Unlock();
    EXPECT_TRUE(ship.IsUnlocked());
    EXPECT_TRUE(Save("alpha").m_bUnlocked);  // straight into the save entry

    std::shared_ptr<const Template> model = ship.GetShipTemplate();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->path, "Ships/Ship1");
}

TEST_F(ShipDataWrapperGettersTest, ShipWithoutTemplatePathGivesNoTemplateAndSaysSo) {
    // A copy of alpha under another id, so the missing template path is the only difference that
    // matters.
    ShipData2 bare = AlphaShip();
    bare.m_id = "bare";
    bare._templatePath.clear();
    // SetUp has already installed a catalogue with alpha alone, so the engine is restarted before
    // a second one is installed.
    Restart();
    Install({AlphaShip(), bare});
    EXPECT_EQ(Wrap("bare").GetShipTemplate(), nullptr);
    EXPECT_TRUE(log_.ContainsSubstring("ship bare has no template path"));
}

// A new save entry starts with the ship's initial stocks; stocks, kinds and prices per type.
TEST_F(ShipDataWrapperGettersTest, BombAndMissileStocksPerKind) {
    // Bombs and missiles have the same set of methods, so one test body runs over both through
    // these member pointers. The argument of the methods is the type, 0 to 2, and initial and
    // prices are indexed by it.
    struct Kind {
        const char* name;
        int (ShipDataWrapper::*quantity)(int) const;
        int (ShipDataWrapper::*price)(int) const;
        void (ShipDataWrapper::*increment)(int);
        void (ShipDataWrapper::*decrement)(int);
        void (ShipDataWrapper::*setActive)(int);
        int (ShipDataWrapper::*active)() const;
        int (ShipDataWrapper::*activeQuantity)() const;
        std::array<int, 3> initial, prices;
    };
    using W = ShipDataWrapper;
    const Kind kinds[] = {
        {"bombs",
         &W::GetBombQuantity,
         &W::GetBombPurchaseCost,
         &W::IncrementBombQuantity,
         &W::DecrementBombQuantity,
         &W::SetActiveBombType,
         &W::GetActiveBombType,
         &W::GetActiveBombQuantity,
         {1, 2, 3},
         {11, 12, 13}},
        {"missiles",
         &W::GetMissileQuantity,
         &W::GetMissilePurchaseCost,
         &W::IncrementMissileQuantity,
         &W::DecrementMissileQuantity,
         &W::SetActiveMissileType,
         &W::GetActiveMissileType,
         &W::GetActiveMissileQuantity,
         {4, 5, 6},
         {21, 22, 23}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Removes the entry changed by the previous kind, so that Wrap starts a new one with the
        // initial stocks. The wrapper has to be made after this, since it works on the entry.
        saves_.clear();
        ShipDataWrapper ship = Wrap("alpha");
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ((ship.*k.quantity)(t), k.initial[size_t(t)]);
            EXPECT_EQ((ship.*k.price)(t), k.prices[size_t(t)]);
        }
        EXPECT_EQ((ship.*k.active)(), 0);
        (ship.*k.setActive)(2);
        EXPECT_EQ((ship.*k.active)(), 2);
        EXPECT_EQ((ship.*k.activeQuantity)(), k.initial[2]);
        (ship.*k.increment)(2);
        // The active type is 2, so raising the stock of type 2 shows in the active quantity: 3 + 1
        // = 4 for bombs, 6 + 1 = 7 for missiles.
        EXPECT_EQ((ship.*k.activeQuantity)(), k.initial[2] + 1);
        // Down to 0 and no further.
        for (int i = 0; i < 10; ++i) (ship.*k.decrement)(0);
        // Ten steps down are more than either initial stock, 1 bomb or 4 missiles, so the count
        // has to stop at 0. The next line shows that the neighbouring type was left alone.
        EXPECT_EQ((ship.*k.quantity)(0), 0);
        EXPECT_EQ((ship.*k.quantity)(1), k.initial[1]);

        // A kind that does not exist: a warning, nothing changes, 0 is answered.
        log_.Clear();
        // The numbers just outside the valid range of 0 to 2, one on each side.
        for (int bad : {-1, 3}) {
            (ship.*k.setActive)(bad);
            (ship.*k.increment)(bad);
            (ship.*k.decrement)(bad);
            EXPECT_EQ((ship.*k.quantity)(bad), 0);
            EXPECT_EQ((ship.*k.price)(bad), 0);
        }
        // Still the type chosen above: a bad number must not replace a valid choice.
        EXPECT_EQ((ship.*k.active)(), 2);
        EXPECT_GT(log_.CountLevel(LogLevel::Warning), 0);
        EXPECT_EQ(log_.CountLevel(LogLevel::Error), 0);
    }
}

TEST_F(ShipDataWrapperGettersTest, AirstrikesAreBoughtUpToTheCapacityAndNeverGoBelowZero) {
    ShipDataWrapper ship = Wrap("alpha");
    EXPECT_EQ(ship.GetAirstrikeCapacityValue(), 2);
    EXPECT_EQ(ship.GetAirstrikePurchaseCost(), 300);
    EXPECT_EQ(ship.GetAirstrikeQuantity(), 0);
    // Nothing has been bought yet, so this tries to go below zero.
    ship.DecrementAirstrikeQuantity();
    EXPECT_EQ(ship.GetAirstrikeQuantity(), 0);
    ship.IncrementAirstrikeQuantity();
    ship.IncrementAirstrikeQuantity();
    EXPECT_EQ(ship.GetAirstrikeQuantity(), 2);
    ship.DecrementAirstrikeQuantity();
    EXPECT_EQ(ship.GetAirstrikeQuantity(), 1);
    // Two bought and one used leaves 1, and the count is kept in the save entry, not in the
    // wrapper.
    EXPECT_EQ(Save("alpha").m_iAirstrikes, 1);
}

TEST_F(ShipDataWrapperGettersTest, AWrapperWithoutASaveEntryOrShipStillAnswers) {
    // Holds the list for the whole test, as the wrapper below gets a raw pointer to its first
    // ship.
    auto view = GameDataManager::GetShipDataList();
    log_.Clear();
    // Without a save entry the wrapper logs a line and works on a fresh one, which can be upgraded
    // like any other: the shield goes from 10 to 20.
    ShipDataWrapper loose(view, &view->m_xShipData[0], nullptr);
    EXPECT_TRUE(log_.ContainsSubstring("ship alpha has no save entry"));
    EXPECT_EQ(loose.GetShieldValue(), 10);
    EXPECT_EQ(loose.GetBombQuantity(2), 3);  // a fresh entry: the initial stocks
    loose.UpgradeShield();
    EXPECT_EQ(loose.GetShieldValue(), 20);

    // With no ship there is nothing to look up, so numbers come back as 0 and the id as an empty
    // string, and the log says why.
    ShipDataWrapper nothing(view, nullptr, nullptr);
    EXPECT_EQ(nothing.GetShieldValue(), 0);
    EXPECT_EQ(nothing.GetGunTypeNumUpgrades(), 0);
    EXPECT_EQ(nothing.GetShipID(), "");
    EXPECT_TRUE(log_.ContainsSubstring("made without a ship"));
}

}  // namespace
}  // namespace brisal
