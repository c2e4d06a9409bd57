// The ship's set-up from the saved game: what it takes from the active ship, and that it holds no
// reference into the save manager's record, which an erase or a load replaces while a run goes on.

#include <gtest/gtest.h>

#include "persistence/SaveFixture.h"
#include "ship/Player.h"
#include "ship/PlayerOuterTrigger.h"

namespace brisal::testing {
namespace {

class PlayerShipDataTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        UseCatalogue({"A", "B"});
        StoreRecord(PlayedRecord());  // "A" active at shield level 1
        StartManager();
    }
    Player* MakeShip() {
        Object* ship = engine().CreateObject("Ship");
        ship->SetTag("Player");
        engine().CreateObject("OuterTrigger", &ship->transform())->AddComponent<PlayerOuterTrigger>();
        Player* p = ship->AddComponent<Player>();
        Frames(2);
        return p;
    }
    static int Shield(int level) {
        return GameDataManager::GetShipDataList()
            ->m_xShipData.front()
            .m_xShieldStatData.at(size_t(level))
            .m_xValue;
    }
};

TEST_F(PlayerShipDataTest, SetupTakesTheActiveShipsValues) {
    ShipSaveData& a = Record().m_xShipData.at("A");
    a._backFireEnabled = true;
    a.m_iActiveBombType = 2;
    a.m_iActiveMissileType = 1;
    Player* p = MakeShip();
    ASSERT_TRUE(p->shipValues().has_value());
    const ShipRunValues& v = *p->shipValues();
    const ShipDataWrapper ship = *SaveDataManager::GetActiveShipData();
    EXPECT_EQ(v.shipID, "A");
    EXPECT_EQ(v.shield, Shield(1));
    EXPECT_FLOAT_EQ(p->shield, float(Shield(1)));
    EXPECT_FLOAT_EQ(p->maxShield, float(Shield(1)));
    EXPECT_EQ(v.formation, ship.GetFormationValue());
    EXPECT_TRUE(v.backFire);
    EXPECT_EQ(v.gunType, ship.GetGunTypeValue());
    EXPECT_EQ(v.gunLevel, ship.GetGunLevelValue());
    EXPECT_EQ(v.bombType, 2);
    EXPECT_EQ(v.missileType, 1);
}

// An erase rebuilds every ship entry of the record. The ship flies on with the values of its
// set-up (under the sanitiser a read through the old entry is a use after free), and the next
// set-up, a continue, reads the fresh record.
TEST_F(PlayerShipDataTest, AnEraseDuringARunLeavesTheShipWithItsOwnValues) {
    ASSERT_NE(Shield(0), Shield(1)) << "the catalogue's first ship needs two different shield levels";
    Player* p = MakeShip();
    ASSERT_TRUE(p->shipValues().has_value());
    ASSERT_EQ(p->shipValues()->shield, Shield(1));

    SaveDataManager::EraseAllSavedData();
    EXPECT_EQ(Record().m_xShipData.at("A").m_iShieldUpgradeLevel, 0);
    Frames(5);
    EXPECT_EQ(p->shipValues()->shipID, "A");
    EXPECT_EQ(p->shipValues()->shield, Shield(1));
    EXPECT_FLOAT_EQ(p->maxShield, float(Shield(1)));

    p->Setup(false);
    EXPECT_EQ(p->shipValues()->shield, Shield(0));
    EXPECT_FLOAT_EQ(p->maxShield, float(Shield(0)));
}

}  // namespace
}  // namespace brisal::testing
