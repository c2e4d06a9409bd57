/*
 * Holds GameDataManager to its rule that callers get a filtered copy of the catalogue, with the
 * disabled ships left out, and follows that copy into the save data. The tests install a catalogue
 * through the fixture, then either read the view directly or start a SaveDataManager and look at
 * the entries it made. The catalogue goes in before the save manager starts, because the active
 * ship and the set of save entries follow from the view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "persistence/SaveDataManager.h"

namespace brisal {
namespace {

using testing::CatalogueTest;
using testing::OneLevelShip;

// Differs from OneLevelShip in the flag alone, so when such a ship is absent from the view,
// _enabled is the cause.
ShipData2 Disabled(std::string id) {
    ShipData2 s = OneLevelShip(std::move(id));
    s._enabled = false;
    return s;
}

std::vector<std::string> Ids(const ShipDataList& list) {
    std::vector<std::string> out;
    for (const ShipData2& s : list.m_xShipData) out.push_back(s.m_id);
    return out;
}

class CatalogueViewTest : public CatalogueTest {
protected:
    // The raw catalogue starts with a disabled ship and has another in the middle.
    void InstallMixed() {
        // In the raw list a and b sit at 1 and 3, in the view at 0 and 1, so a raw index passed
        // off as a view index shows up.
        Install({Disabled("off0"), OneLevelShip("a"), Disabled("off1"), OneLevelShip("b")});
    }
    SaveData& Saved() { return SaveDataManager::Get()->m_xSaveData; }
    // Needs Install first. The log is cleared so that later checks see lines from this start
    // onwards.
    void StartSaveManager() {
        log_.Clear();
        engine().CreateObject("Save")->AddComponent<SaveDataManager>();
    }
};

TEST_F(CatalogueViewTest, ViewHoldsOnlyEnabledShipsInCatalogueOrder) {
    InstallMixed();
    auto view = GameDataManager::GetShipDataList();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Ids(*view), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CatalogueViewTest, EveryCallMakesANewViewThatCannotChangeTheCatalogue) {
    InstallMixed();
    auto first = GameDataManager::GetShipDataList();
    auto second = GameDataManager::GetShipDataList();
    EXPECT_NE(first.get(), second.get());
    // Casting const away imitates a careless caller. If views shared their ships with the
    // catalogue, the third view would be empty or show the price 999.
    const_cast<ShipDataList&>(*first).m_xShipData[0].m_iUnlockCost = 999;
    const_cast<ShipDataList&>(*first).m_xShipData.clear();
    auto third = GameDataManager::GetShipDataList();
    ASSERT_EQ(Ids(*third), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(third->m_xShipData[0].m_iUnlockCost, 0);
}

TEST_F(CatalogueViewTest, LookupByIdGivesTheViewIndexAndNothingForHiddenShips) {
    InstallMixed();
    auto view = GameDataManager::GetShipDataList();
    struct Case {
        const char* id;
        int index;
    };
    for (const Case& c : {Case{"a", 0}, Case{"b", 1}, Case{"off0", -1}, Case{"nope", -1}}) {
        SCOPED_TRACE(c.id);
        log_.Clear();
        // 42 is neither a view index nor -1, so the lookup has to write the index itself, also
        // when it finds nothing.
        int index = 42;
        const ShipData2* ship = view->GetShipDataFromID(c.id, index);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(ship == nullptr, c.index < 0);
        if (ship) {
            EXPECT_EQ(ship->m_id, c.id);
        }
        EXPECT_EQ(log_.Contains(std::string("Failed to find ship with id: ") + c.id), c.index < 0);
    }
    // The pointer leads into the view's own vector, so it is good only while that view is alive
    // and unchanged.
    EXPECT_EQ(view->GetShipDataFromID("b"), &view->m_xShipData[1]);
}

TEST_F(CatalogueViewTest, WithoutTheManagerThereIsNoCatalogueAndNoRankTable) {
    EXPECT_FALSE(GameDataManager::Instanced());
    EXPECT_EQ(GameDataManager::GetShipDataList(), nullptr);
    EXPECT_EQ(GameDataManager::GetPlayerRankData(), nullptr);
}

TEST_F(CatalogueViewTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    InstallMixed();
    GameDataManager* first = GameDataManager::Get();
    Object* extra = engine().CreateObject("Another");
    extra->AddComponent<GameDataManager>();
    Frames(1);
    EXPECT_EQ(GameDataManager::Get(), first);
    EXPECT_EQ(Ids(*GameDataManager::GetShipDataList()), (std::vector<std::string>{"a", "b"}));
}

// A fresh save starts on the first ship of the view, with entries only for the ships shown.
TEST_F(CatalogueViewTest, FreshSaveStartsOnTheFirstEnabledShip) {
    InstallMixed();
    StartSaveManager();
    EXPECT_EQ(SaveDataManager::GetActiveShipID(), "a");
    EXPECT_EQ(Saved().m_xShipData.count("off0"), 0u);
    EXPECT_EQ(Saved().m_xShipData.count("off1"), 0u);
    ASSERT_EQ(Saved().m_xShipData.count("a"), 1u);
    EXPECT_TRUE(Saved().m_xShipData.at("a").m_bUnlocked);
    // Having an entry does not mean owning the ship: b stays locked even though it costs 0.
    EXPECT_FALSE(Saved().m_xShipData.at("b").m_bUnlocked);
    std::optional<ShipDataWrapper> active = SaveDataManager::GetActiveShipData();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->GetShipID(), "a");
}

// A ship that is switched off after the player had it loses its save entry on the next launch.
TEST_F(CatalogueViewTest, SwitchingAShipOffDropsItsSaveEntryOnTheNextLoad) {
    Install({OneLevelShip("a"), OneLevelShip("b")});
    StartSaveManager();
    ASSERT_EQ(Saved().m_xShipData.count("b"), 1u);
    SaveDataManager::Get()->Save();

    // Restart gives a new engine but keeps what Save wrote, so the second launch really loads an
    // entry for b and has to drop it.
    Restart();
    Install({OneLevelShip("a"), Disabled("b")});
    StartSaveManager();
    EXPECT_EQ(Saved().m_xShipData.count("b"), 0u);
    EXPECT_EQ(Saved().m_xShipData.count("a"), 1u);
    EXPECT_TRUE(log_.Contains("SaveData::ValidateShipData removed ship with ID b"));
}

}  // namespace
}  // namespace brisal
