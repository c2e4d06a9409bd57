// The game's own design data: the ship catalogue, the weapon pictures and the rank table as they
// ship, loaded through the real assets and held to what the game needs of them.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "data/WeaponImageData.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {
namespace {

using W = ShipDataWrapper;

// Runs on the real GameDataManager asset instead of the fixture's hand-built ships, and adds the
// statistics and achievements services that upgrades report to. The view is fetched last, once the
// manager exists, because without one GetShipDataList returns null.
class DesignDataTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(Instantiate("GameData/GameDataManager"), nullptr);
        Object* services = engine().CreateObject("Services");
        services->AddComponent<PlayerStats>();
        services->AddComponent<AchievementsManager>();
        catalogue_ = GameDataManager::GetShipDataList();
        ASSERT_NE(catalogue_, nullptr);
    }
    // Every call to GetShipDataList makes a new view, so this one is kept for the whole test:
    // wrappers and ship references point into it.
    std::shared_ptr<const ShipDataList> catalogue_;
};

TEST_F(DesignDataTest, CatalogueLoadsCleanly) {
    // The log covers all of SetUp. The streamed message is evaluated only when the check fails, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);
}

// Each property is gathered in a set, and a set as large as the catalogue means that no two ships
// share a value. With five ships, two prices of 500 would leave four entries and fail the test.
TEST_F(DesignDataTest, AtLeastFiveShipsThatDifferFromEachOther) {
    const auto& ships = catalogue_->m_xShipData;
    ASSERT_GE(ships.size(), 5u);
    std::set<std::string> ids, templates;
    std::set<int> prices, shields, topShields;
    std::set<std::array<std::int32_t, 3>> initialBombs, initialMissiles;
    for (const ShipData2& s : ships) {
        SCOPED_TRACE(s.m_id);
        ids.insert(s.m_id);
        templates.insert(s._templatePath);
        prices.insert(s.m_iUnlockCost);
        // The first and the last shield level are compared separately, so ships have to differ
        // both when new and when fully upgraded.
        shields.insert(s.m_xShieldStatData.front().m_xValue);
        topShields.insert(s.m_xShieldStatData.back().m_xValue);
        initialBombs.insert(s.m_aiInitialBombs);
        initialMissiles.insert(s.m_aiInitialMissiles);
        // Backfire is bought once, not raised in steps, so its line has a single entry and that
        // entry carries the price.
        EXPECT_EQ(s._backFireStatData.size(), 1u);
        EXPECT_GT(s._backFireStatData[0].m_iUpgradeCost, 0);
        EXPECT_GT(s.m_iAirstrikeCapacity, 0);
        EXPECT_GT(s.m_iAirstrikeCost, 0);
        for (int t = 0; t < 3; ++t) {
            EXPECT_GT(s.m_aiBombCost[size_t(t)], 0);
            EXPECT_GT(s.m_aiMissileCost[size_t(t)], 0);
        }
        // Every ship starts with something to drop and something to launch.
        EXPECT_GT(s.m_aiInitialBombs[0] + s.m_aiInitialBombs[1] + s.m_aiInitialBombs[2], 0);
        EXPECT_GT(s.m_aiInitialMissiles[0] + s.m_aiInitialMissiles[1] + s.m_aiInitialMissiles[2], 0);
    }
    EXPECT_EQ(ids.size(), ships.size());
    EXPECT_EQ(templates.size(), ships.size());
    EXPECT_EQ(prices.size(), ships.size());
    EXPECT_EQ(shields.size(), ships.size());
    EXPECT_EQ(topShields.size(), ships.size());
    EXPECT_EQ(initialBombs.size(), ships.size());
    EXPECT_EQ(initialMissiles.size(), ships.size());
    // The starting ship is free.
    EXPECT_EQ(ships.front().m_iUnlockCost, 0);
}

TEST_F(DesignDataTest, EveryShipModelLoads) {
    std::map<std::string, ShipSaveData> saves;
    for (const ShipData2& s : catalogue_->m_xShipData) {
        SCOPED_TRACE(s.m_id);
        // The wrapper keeps the address of the save entry. Map nodes do not move when others are
        // added, so the address stays good through the loop.
        ShipSaveData& save = saves.try_emplace(s.m_id, s).first->second;
        EXPECT_NE(W(catalogue_, &s, &save).GetShipTemplate(), nullptr);
    }
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
}

// Buying by the hangar's rules until nothing more can be bought leaves every ship fully upgraded,
// counted once, with every purchase landing on a real next level and the ammo never above the
// ammo capacity. Ammo is tried before its capacity each round, the order most likely to overrun.
TEST_F(DesignDataTest, EveryShipCanBeFullyUpgradedByTheBuyingRules) {
    // One upgrade line of the hangar: the rule that allows a purchase, as a lambda without
    // captures, and the wrapper method that makes it.
    struct Line {
        const char* name;
        bool (*buyable)(const W&);
        void (W::*buy)();
    };
    // Ammo is held to the current capacity, not to its own top level. With ammo 50, 100, 200 and
    // capacity 100, 200, round one buys ammo to 100 and then capacity to 200, and round two can
    // buy ammo to 200. Gun and formation compare levels instead of values: with three levels,
    // level 1 gives 2 < 3 and may be bought, level 2 gives 3 < 3 and may not.
    const Line lines[] = {
        {"ammo", [](const W& w) { return w.GetAmmoValue() < w.GetAmmoCapacityValue(); }, &W::UpgradeAmmo},
        {"ammo capacity", [](const W& w) { return w.GetAmmoCapacityValue() < w.GetAmmoCapacityMaxValue(); },
         &W::UpgradeAmmoCapacity},
        {"shield", [](const W& w) { return w.GetShieldValue() < w.GetShieldMaxValue(); }, &W::UpgradeShield},
        {"slow motion", [](const W& w) { return w.GetSlowMotionValue() < w.GetSlowMotionMaxValue(); },
         &W::UpgradeSlowMotion},
        {"gun", [](const W& w) { return w.GetGunTypeUpgradeLevel() + 1 < w.GetGunTypeNumUpgrades(); },
         &W::UpgradeGunType},
        {"formation",
         [](const W& w) { return w.GetFormationUpgradeLevel() + 1 < w.GetFormationNumUpgrades(); },
         &W::UpgradeFormation},
        {"fire rate", [](const W& w) { return w.GetFirerateValue() < w.GetFirerateMaxValue(); },
         &W::UpgradeFirerate},
        {"bomb capacity", [](const W& w) { return w.GetBombCapacityValue() < w.GetBombCapacityMaxValue(); },
         &W::UpgradeBombCapacity},
        {"missile capacity",
         [](const W& w) { return w.GetMissileCapacityValue() < w.GetMissileCapacityMaxValue(); },
         &W::UpgradeMissileCapacity},
        {"backfire", [](const W& w) { return !w.GetBackFire(); }, &W::UpgradeBackFire},
    };
    // The counter is compared with its value before each ship, so a ship that is counted twice or
    // not at all shows at that ship.
    int maxedBefore = AchievementsManager::instance()->data.shipUpgradesMaxed.Value();
    for (const ShipData2& s : catalogue_->m_xShipData) {
        SCOPED_TRACE(s.m_id);
        ShipSaveData save(s);
        W ship(catalogue_, &s, &save);
        int purchases = 0;
        // Rounds repeat until one buys nothing, since a purchase can open up a line that was
        // refused earlier. The limit of 200 is looked at between rounds; it stops a line that
        // stays buyable for ever, and the check after the loop then fails.
        for (bool bought = true; bought && purchases < 200;) {
            bought = false;
            for (const Line& line : lines) {
                if (!line.buyable(ship)) continue;
                (ship.*line.buy)();
                bought = true;
                ++purchases;
                EXPECT_LE(ship.GetAmmoValue(), ship.GetAmmoCapacityValue()) << "after buying " << line.name;
            }
        }
        EXPECT_LT(purchases, 200);
        // The wrapper's own answer has to agree with the ten buying rules above: once they allow
        // nothing more, it must report no upgrades left.
        EXPECT_FALSE(ship.UpgradesAvailable());
        const int maxed = AchievementsManager::instance()->data.shipUpgradesMaxed.Value();
        EXPECT_EQ(maxed, maxedBefore + 1);
        maxedBefore = maxed;
    }
    // Checked once for all ships: a purchase that was turned down anywhere in the loop would have
    // left this text in the log.
    EXPECT_FALSE(log_.ContainsSubstring("the upgrade is ignored"));
}

TEST_F(DesignDataTest, WeaponPicturesAndNamesForEveryGunBombAndMissile) {
    auto images = engine().resources().LoadAsset<WeaponImageData>("GameData/WeaponImageData");
    ASSERT_NE(images, nullptr);
    std::set<std::string> sprites, names;
    int entries = 0;
    // Counts every weapon while the sets drop repeats, so the sizes match at the end only if no
    // picture or name is used twice. Three gun kinds at three levels, three bombs and three
    // missiles make 15 entries.
    auto take = [&](const std::string& sprite, const std::string& name) {
        EXPECT_FALSE(sprite.empty());
        EXPECT_FALSE(name.empty());
        sprites.insert(sprite);
        names.insert(name);
        ++entries;
    };
    using G = PersistentData::GUNS_TYPE;
    for (G type : {G::GUNS, G::LASERS, G::PHOTONS})
        for (int level = 0; level < 3; ++level)
            take(images->GetImageForGun(type, level), images->GetNameForGun(type, level));
    using B = PersistentData::BOMB_TYPE;
    for (B type : {B::SINGLE, B::SCATTER, B::RADIAL})
        take(images->GetImageForBomb(type), images->GetNameForBomb(type));
    using M = PersistentData::MISSILE_TYPE;
    for (M type : {M::STRAIGHT, M::HEAT, M::DOUBLE})
        take(images->GetImageForMissile(type), images->GetNameForMissile(type));
    EXPECT_EQ(sprites.size(), size_t(entries));
    EXPECT_EQ(names.size(), size_t(entries));
    EXPECT_TRUE(log_.Errors().empty()) << log_.Errors().front();
    EXPECT_EQ(log_.CountLevel(LogLevel::Warning), 0);
}

TEST_F(DesignDataTest, RankTableHasFifteenRanksOrMoreEachWithANameAndAPrice) {
    auto ranks = GameDataManager::GetPlayerRankData();
    ASSERT_NE(ranks, nullptr);
    ASSERT_GE(ranks->GetNumRanks(), 15);
    std::set<std::string> descriptions;
    for (int i = 0; i < ranks->GetNumRanks(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(ranks->GetDescriptionForRank(i).empty());
        EXPECT_GT(ranks->GetStarsToRankUp(i), 0);
        // Prices may stay level from one rank to the next but may not fall: 5, 8, 8 passes and 8,
        // 5 does not. The first rank has nothing before it to compare with.
        if (i > 0) {
            EXPECT_GE(ranks->GetStarsToRankUp(i), ranks->GetStarsToRankUp(i - 1));
        }
        descriptions.insert(ranks->GetDescriptionForRank(i));
    }
    EXPECT_EQ(descriptions.size(), size_t(ranks->GetNumRanks()));
}

}  // namespace
}  // namespace brisal
