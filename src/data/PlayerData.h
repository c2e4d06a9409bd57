#pragma once
// The player-data service (made from "GameData/PlayerData"): the level chosen for the next run,
// two development switches, and the player progress record, loaded from "player_data" at start-up.

#include <optional>
#include <string>
#include <vector>

#include "data/PersistentPlayerData.h"
#include "platform/engine/Component.h"
#include "shared/LevelSettings.h"

namespace brisal {

class PlayerData : public Component {
public:
    std::vector<int> starsPerRank;  // not read by the current screens; the rank table is
    PersistentPlayerData data;
    LevelSettings activeLevel;
    bool debugIsImmortal = false;
    bool debugInfiniteAmmo = false;
    bool debugDrawProbeRays = false;  // the guns draw their aim helper's probe fan as lines

    static PlayerData* Get();
    static std::string filename() { return "player_data"; }
    void serialize(const std::string& filename);
    // The stored record; nothing when absent.
    static std::optional<PersistentPlayerData> deserialize(const std::string& filename);

    bool isLevelPurchased(const std::string& name) const;
    // Appends the level (a second purchase appends it again) and stores the record.
    void purchaseLevel(const std::string& name);
    void purchaseMagnetCoins();
    void purchaseMultiplierCoins();
    // After each run the stored charge counters go down by one, not below 0; not stored here.
    void OnAfterDeath();

    void OnCreate() override;

private:
    void RepairRecord();
};

}  // namespace brisal
