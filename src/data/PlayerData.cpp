/*
 * Loads, repairs and stores the player's progress. OnCreate reads the record and hooks up
 * challenge rewards and erasing; afterwards purchases and rewards change data and write the whole
 * record at once, while OnAfterDeath changes memory only.
 */
#include "data/PlayerData.h"

#include <algorithm>

#include "data/GameDataManager.h"
#include "goals/ChallengeData.h"
#include "goals/ChallengeWorld.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"

namespace brisal {

PlayerData* PlayerData::Get() {
    return SingleInstance<PlayerData>::Get();
}

void PlayerData::OnCreate() {
    // A refused second instance leaves before it can load data or replace the reward handler.
    if (!SingleInstance<PlayerData>::Claim(*this)) return;
    data = deserialize(filename()).value_or(PersistentPlayerData());
    RepairRecord();
    // A completed challenge's stars are stored with the record at once.
    ChallengeWorld::SetReward([](const ChallengeData& completed) {
        // The handler looks the instance up on each call instead of capturing this, so it does
        // nothing when there is none.
        if (PlayerData* self = Get()) {
            self->data.addStars(completed.starsReward);
            self->serialize(filename());
        }
    });
    // After an erase the rank and the purchased levels must not come back with the next write.
    ErasedRecords::OnErase(*this, [this] {
        // Only memory is reset; nothing is written here.
        data = PersistentPlayerData();
        RepairRecord();
    });
}

// The top rank is checked only if the game-data manager already has its table. Without one, 0 is
// passed and a high rank is left alone. Repairs reach storage with the next serialize.
void PlayerData::RepairRecord() {
    auto ranks = GameDataManager::GetPlayerRankData();
    data.Repair(ranks ? ranks->GetNumRanks() : 0);
}

// The name picks the entry, but the content is this object's data.
void PlayerData::serialize(const std::string& name) {
    Records().Write(name, WriteRecord(data), StoreTarget::Preferences);
    Records().Commit();
}

std::optional<PersistentPlayerData> PlayerData::deserialize(const std::string& name) {
    std::optional<nlohmann::json> stored = Records().Read(name, StoreTarget::Preferences, RecordKind::Object);
    if (!stored) return std::nullopt;
    // Starts from the defaults, so a field the reading does not set keeps its initializer, such as
    // 3 for maxMagnets.
    PersistentPlayerData record;
    ReadContext ctx(name + " (saved record)");
    ReadRecord(*stored, record, ctx);
    return record;
}

bool PlayerData::isLevelPurchased(const std::string& name) const {
    return std::find(data.purchasedLevels.begin(), data.purchasedLevels.end(), name) !=
           data.purchasedLevels.end();
}

// A repeated entry does not alter what isLevelPurchased answers.
void PlayerData::purchaseLevel(const std::string& name) {
    data.purchasedLevels.push_back(name);
    serialize(filename());
}

// Fills up to the maximum instead of adding: 1 of 3 becomes 3.
void PlayerData::purchaseMagnetCoins() {
    data._totalMagnets = data.maxMagnets;
    serialize(filename());
}

void PlayerData::purchaseMultiplierCoins() {
    data._totalMultipliers = data.maxMultipliers;
    serialize(filename());
}

// From 3 the counters go to 2, and 0 stays 0.
void PlayerData::OnAfterDeath() {
    data._totalMagnets = std::max(0, data._totalMagnets - 1);
    data._totalMultipliers = std::max(0, data._totalMultipliers - 1);
}

}  // namespace brisal
