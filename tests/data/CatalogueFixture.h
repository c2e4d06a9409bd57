#pragma once
// A small ship catalogue built in code, held by a game-data manager on a fresh engine together with
// the statistics and achievements services that upgrades report to. Save entries live in the
// fixture, so a wrapper can be made for any catalogue ship without the save manager.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/GameDataManager.h"
#include "goals/AchievementsManager.h"
#include "persistence/PlayerStats.h"
#include "persistence/ShipDataWrapper.h"
#include "persistence/ShipSaveData.h"

namespace brisal::testing {

inline std::vector<ShipIntStatData> IntLine(std::vector<std::pair<int, int>> levels) {
    std::vector<ShipIntStatData> out;
    for (auto [value, cost] : levels) out.push_back({value, cost});
    return out;
}

// The getter fixture: every line has its own values and prices, so a getter reading the wrong
// line or the wrong level shows. Gun line: cannon 0, cannon 1, then laser 0.
inline ShipData2 AlphaShip() {
    ShipData2 s;
    s.m_id = "alpha";
    s._templatePath = "Ships/Ship1";
    s.m_iUnlockCost = 1234;
    s.m_xShieldStatData = IntLine({{10, 100}, {20, 200}, {30, 0}});
    s.m_xSlowMotionStatData = IntLine({{3, 50}, {5, 0}});
    s.m_xGunStatData = {
        {SHIP_GUN_TYPE::GUNS, 0, 110}, {SHIP_GUN_TYPE::GUNS, 1, 220}, {SHIP_GUN_TYPE::LASERS, 0, 0}};
    s.m_xFormationStatData = {
        {FireFormationKind::SINGLE, 300}, {FireFormationKind::TWIN, 600}, {FireFormationKind::FIVEWAY, 0}};
    s.m_xFirerateStatData = IntLine({{1, 10}, {2, 20}, {4, 0}});
    s.m_xAmmoCapacityStatData = IntLine({{100, 30}, {200, 0}});
    s.m_xAmmoStatData = IntLine({{50, 40}, {100, 45}, {200, 0}});
    s.m_xBombCapacityStatData = IntLine({{1, 60}, {2, 0}});
    s.m_xMissileCapacityStatData = IntLine({{2, 70}, {4, 0}});
    s._backFireStatData = IntLine({{0, 500}});
    s.m_iAirstrikeCapacity = 2;
    s.m_aiBombCost = {11, 12, 13};
    s.m_aiMissileCost = {21, 22, 23};
    s.m_iAirstrikeCost = 300;
    s.m_aiInitialBombs = {1, 2, 3};
    s.m_aiInitialMissiles = {4, 5, 6};
    return s;
}

// A ship whose every line has one level: fully upgraded as soon as backfire is bought.
inline ShipData2 OneLevelShip(std::string id, std::string templatePath = "Ships/Ship2") {
    ShipData2 s;
    s.m_id = std::move(id);
    s._templatePath = std::move(templatePath);
    s.m_xShieldStatData = s.m_xSlowMotionStatData = s.m_xFirerateStatData = s.m_xAmmoCapacityStatData =
        s.m_xAmmoStatData = s.m_xBombCapacityStatData = s.m_xMissileCapacityStatData = IntLine({{1, 0}});
    s.m_xGunStatData = {{SHIP_GUN_TYPE::GUNS, 0, 0}};
    s.m_xFormationStatData = {{FireFormationKind::SINGLE, 0}};
    s._backFireStatData = IntLine({{0, 100}});
    return s;
}

// Rank 1 needs 5 stars, rank 2 needs 8; rank 3 is the last.
inline std::shared_ptr<PlayerRankData> ThreeRanks() {
    auto ranks = std::make_shared<PlayerRankData>();
    ranks->m_axRankData = {{"Cadet", 5}, {"Pilot", 8}, {"Ace", 99}};
    return ranks;
}

class CatalogueTest : public GameTest {
protected:
    // Creates the services over this catalogue (and an optional rank table).
    void Install(std::vector<ShipData2> ships, std::shared_ptr<PlayerRankData> ranks = nullptr) {
        auto list = std::make_shared<ShipDataList>();
        list->m_xShipData = std::move(ships);
        services_ = engine().CreateObject("Game Dependencies");
        services_->SetActive(false);
        auto* data = services_->AddComponent<GameDataManager>();
        data->SetShipDataList(list);
        data->SetPlayerRankData(ranks ? ranks : ThreeRanks());
        services_->AddComponent<PlayerStats>();
        services_->AddComponent<AchievementsManager>();
        services_->SetActive(true);
    }

    // A wrapper over the ship's entry in the catalogue view and its fixture save entry.
    ShipDataWrapper Wrap(const std::string& id) {
        std::shared_ptr<const ShipDataList> view = GameDataManager::GetShipDataList();
        const ShipData2* ship = view ? view->GetShipDataFromID(id) : nullptr;
        EXPECT_NE(ship, nullptr) << id;
        ShipSaveData& save = saves_.try_emplace(id, *ship).first->second;
        return ShipDataWrapper(view, ship, &save);
    }
    ShipSaveData& Save(const std::string& id) { return saves_.at(id); }

    PlayerStatsData& Stats() { return PlayerStats::instance()->data; }
    AchievementsData& Achievements() { return AchievementsManager::instance()->data; }

    Object* services_ = nullptr;
    std::map<std::string, ShipSaveData> saves_;
};

}  // namespace brisal::testing
