#pragma once
// The save manager over a ship catalogue chosen by the test (copies of the first real ship under
// short ids, so every stat list is valid), with helpers to put a record straight into the
// preference store before the manager loads it and to read back what it wrote.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Bootstrap.h"
#include "data/GameDataManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/storage/StorageModule.h"

namespace brisal::testing {

struct TestShip {
    std::string id;
    bool enabled = true;
};

class SaveTest : public GameTest {
public:
    // Ship n of a made catalogue starts with n + 1 bombs and n + 2 missiles of each kind, so
    // entries made from different ships can be told apart.
    static std::array<std::int32_t, 3> InitialBombs(int n) { return {n + 1, n + 1, n + 1}; }
    static std::array<std::int32_t, 3> InitialMissiles(int n) { return {n + 2, n + 2, n + 2}; }

    // A whole record as a player's save would hold it: 640 coins; ships "A" (unlocked, shield 1,
    // two airstrikes) and "B" (locked); "A" active.
    static nlohmann::json PlayedRecord() {
        nlohmann::json ship = {{"m_bUnlocked", false},
                               {"m_iShieldUpgradeLevel", 0},
                               {"m_iSlowMotionUpgradeLevel", 0},
                               {"m_iGunTypeUpgradeLevel", 0},
                               {"m_iFormationUpgradeLevel", 0},
                               {"m_iFirerateUpgradeLevel", 0},
                               {"m_iAmmoCapacityUpgradeLevel", 0},
                               {"m_iAmmoUpgradeLevel", 0},
                               {"m_iBombCapacityUpgradeLevel", 0},
                               {"m_iMissileCapacityUpgradeLevel", 0},
                               {"_backFireEnabled", false},
                               {"m_aiBombs", {1, 1, 1}},
                               {"m_aiMissiles", {2, 2, 2}},
                               {"m_iAirstrikes", 0},
                               {"m_iActiveBombType", 0},
                               {"m_iActiveMissileType", 0}};
        nlohmann::json a = ship;
        a["m_bUnlocked"] = true;
        a["m_iShieldUpgradeLevel"] = 1;
        a["m_iAirstrikes"] = 2;
        nlohmann::json b = ship;
        b["m_aiBombs"] = {2, 2, 2};
        b["m_aiMissiles"] = {3, 3, 3};
        return {{"_lastAppVersion", "0.0.9"},
                {"m_iCoins", 640},
                {"m_xShipData", {{"A", a}, {"B", b}}},
                {"m_selectedShipID", "A"},
                {"_lastTutorialID", "tutorial_2"},
                {"m_bMusicEnabled", false},
                {"m_bSFXEnabled", true},
                {"NumGamesSinceAutoAd", 3},
                {"TimestampOfLastAutoAd", 63900000000},
                {"LastTimeAdShown", {{"OnDeath", 63900000100}}},
                {"_animalIDsRescued", {"cow", "dog"}},
                {"_numGamesPlayed", 12},
                {"_lastLevelID", "generator_1"},
                {"_highScores", {{"generator_0", 1500}}},
                {"_didRateApp", false},
                {"_lastRateAppRequest", "2026-01-02T03:04:05"}};
    }

protected:
    // The real holder of the catalogue, its ships replaced by these (in this order).
    void UseShips(const std::vector<TestShip>& ships) {
        if (!GameDataManager::Instanced()) Bootstrap::InstanceTemplate("GameData/GameDataManager");
        GameDataManager* holder = GameDataManager::Get();
        ASSERT_NE(holder, nullptr);
        std::shared_ptr<const ShipDataList> real = GameDataManager::GetShipDataList();
        ASSERT_TRUE(real && !real->m_xShipData.empty());
        auto made = std::make_shared<ShipDataList>();
        for (size_t i = 0; i < ships.size(); ++i) {
            ShipData2 ship = real->m_xShipData.front();
            ship.m_id = ships[i].id;
            ship._enabled = ships[i].enabled;
            ship.m_aiInitialBombs = InitialBombs(static_cast<int>(i));
            ship.m_aiInitialMissiles = InitialMissiles(static_cast<int>(i));
            made->m_xShipData.push_back(ship);
        }
        holder->SetShipDataList(made);
    }
    void UseCatalogue(const std::vector<std::string>& ids) {
        std::vector<TestShip> ships;
        for (const std::string& id : ids) ships.push_back({id});
        UseShips(ships);
    }

    // Creates the manager, which loads at once.
    SaveDataManager* StartManager() {
        engine().CreateObject(Bootstrap::kDependenciesName)->AddComponent<SaveDataManager>();
        return SaveDataManager::Get();
    }
    SaveData& Record() { return SaveDataManager::Get()->m_xSaveData; }

    // Puts text where the record store keeps the record, as a torn write or a hand edit would.
    void StoreText(const std::string& text) {
        ASSERT_TRUE(Prefs().SetString(ObjectStore::PreferenceKeyFor(SaveDataManager::kRecordKey), text));
    }
    void StoreRecord(const nlohmann::json& record) {
        ASSERT_TRUE(Records().Write(SaveDataManager::kRecordKey, record, StoreTarget::Preferences));
    }
    std::optional<nlohmann::json> StoredRecord() {
        return Records().Read(SaveDataManager::kRecordKey, StoreTarget::Preferences);
    }
    int SavesSoFar() const { return log_.Count("SaveDataManager::Save"); }
};

}  // namespace brisal::testing
