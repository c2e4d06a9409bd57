/*
 * Keeps the lifetime counters, reports the achievements they have earned and stores them as one
 * record. OnCreate loads the record, maps achievement ids to counters and makes a first report, in
 * that order, because the report reads both. After that, updateAchievements reports and sets
 * _unsaved, and OnUpdate or Flush turns that flag into a write through serialize.
 */
#include "goals/AchievementsManager.h"

#include "goals/GameCenter.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

// Both the engine and its storage module may be absent; reading then gives no record and writing
// is skipped.
bool StorageReady() {
    Engine* engine = Engine::Current();
    return engine && engine->GetSystem<StorageModule>();
}

// A hand-edited or damaged record must not bring back a negative count.
void RepairCounters(AchievementsData& d, const std::string& where) {
    using D = AchievementsData;
    // The list names each counter by hand, so a counter added to AchievementsData must be added
    // here too or its negative values stay.
    for (AchievementStat D::*member :
         {&D::destroyedTurrets, &D::destroyedGates, &D::destroyedGatesGuns, &D::destroyedGatesBombs,
          &D::destroyedGatesMissiles, &D::dodgedMissiles, &D::dodgedOrbs, &D::dodgedUFOs, &D::dodgedTrees,
          &D::dodgedBuildings, &D::destroyedUFOs, &D::destroyedSilos, &D::droppedBombs,
          &D::destroyedGenerators, &D::numPurchasedShips, &D::shipUpgradesMaxed, &D::rankUp}) {
        AchievementStat& stat = d.*member;
        if (stat._val >= 0) continue;
        Log::Warning("{}: a counter was {}; it is 0 now", where, stat._val);
        stat._val = 0;
    }
}

}  // namespace

AchievementsManager* AchievementsManager::instance() {
    return SingleInstance<AchievementsManager>::Get();
}

// Returns a pointer to member rather than an address inside data, so the result stays usable when
// data is replaced as a whole, as loading and erasing do.
AchievementStat AchievementsData::*AchievementsManager::CounterOf(AchievementInfo::AchievementType type) {
    using T = AchievementInfo::AchievementType;
    using D = AchievementsData;
    switch (type) {
        case T::UFO_KILL:
            return &D::destroyedUFOs;
        case T::DROP_BOMB:
            return &D::droppedBombs;
        case T::DODGE_BUILDING:
            return &D::dodgedBuildings;
        case T::DODGE_TREE:
            return &D::dodgedTrees;
        case T::DESTROY_GATE:
            return &D::destroyedGates;
        case T::DODGE_MISSILE:
            return &D::dodgedMissiles;
        case T::DESTROY_TURRET:
            return &D::destroyedTurrets;
        case T::DESTROY_GENERATORS:
            return &D::destroyedGenerators;
        case T::BUY_SHIP:
            return &D::numPurchasedShips;
        case T::RANK_UP:
            return &D::rankUp;
        case T::MAX_SHIP_UPGRADE:
            return &D::shipUpgradesMaxed;
    }
    // Reached only by a value outside the named types; BuildValues logs and skips such an entry.
    return nullptr;
}

void AchievementsManager::OnCreate() {
    // An instance that fails the claim stops here, with no record loaded and no handlers
    // connected.
    if (!SingleInstance<AchievementsManager>::Claim(*this)) return;
    Log::Info("start called");
    data = deserialize(getFilename()).value_or(AchievementsData());
    BuildValues();
    // The map in values needs no rebuilding after an erase, since it holds members and not
    // addresses. Clearing _unsaved drops a write still waiting from before the erase.
    ErasedRecords::OnErase(*this, [this] {
        data = AchievementsData();
        _unsaved = false;
    });
    // Reached achievements are reported again whenever the service signals that its own list has
    // loaded.
    if (GameCenter* service = GameCenter::Get())
        _loadedSubscription = service->OnAchievementsLoaded.Connect([this] { ReportReached(); });
    // Counters that reached their targets in an earlier session (the last ship bought, the last
    // rank) may never change again: they are reported now, not at a next change that never comes.
    ReportReached();
}

void AchievementsManager::BuildValues() {
    values.clear();
    for (const AchievementInfo& a : info) {
        AchievementStat AchievementsData::*counter = CounterOf(a.type);
        if (a.id.empty() || !counter) {
            Log::Error("Missing value for achievement: {}", a.id);
            continue;
        }
        // If two entries share an id, the later one's counter replaces the earlier one's.
        values[a.id] = counter;
    }
}

const AchievementInfo* AchievementsManager::getAchievementByID(std::string_view id) const {
    for (const AchievementInfo& a : info)
        if (a.id == id) return &a;
    return nullptr;
}

void AchievementsManager::ReportReached() {
    for (const AchievementInfo& a : info) {
        auto it = values.find(a.id);
        if (it == values.end()) continue;  // named at start-up
        // Reaching the target exactly is enough: with a target of 50, a counter at 49 is passed
        // over and one at 50 is reported. The same entry is passed on again at each later call.
        if ((data.*(it->second)).Value() >= a.targetValue) GameCenter::CompleteChallenge(a);
    }
}

void AchievementsManager::updateAchievements() {
    ReportReached();
    _unsaved = true;
}

void AchievementsManager::OnUpdate() {
    // Unscaled time keeps the interval in real seconds during slow motion. After a write at 9.5, a
    // change at 10.2 waits until 10.5. The initial -1e9 lets the first change be written without a
    // wait.
    if (_unsaved && !_writesHeld && Time::unscaledTime() - _lastStoreTime >= kStoreIntervalSeconds) Flush();
}

// Ignores both the hold and the interval, so held changes can still be stored at a chosen moment.
void AchievementsManager::Flush() {
    if (!_unsaved) return;
    serialize(getFilename());
}

void AchievementsManager::OnDestroy() {
    // The connected handler captures this object, so it must be disconnected before the object
    // goes. A subscription of 0 means none was made.
    if (GameCenter* service = GameCenter::Get(); service && _loadedSubscription)
        service->OnAchievementsLoaded.Disconnect(_loadedSubscription);
}

void AchievementsManager::serialize(const std::string& filename) {
    // Flag and time are set before the storage test; otherwise OnUpdate would come back here every
    // frame while storage is absent.
    _unsaved = false;
    _lastStoreTime = Time::unscaledTime();
    if (!StorageReady()) return;
    Records().Write(filename, WriteRecord(data), StoreTarget::File);
    Records().Commit();
}

// Static, so it leaves data alone: the caller decides what to use when there is no record, and
// OnCreate falls back to zeroed counters.
std::optional<AchievementsData> AchievementsManager::deserialize(const std::string& filename) {
    if (!StorageReady()) return std::nullopt;
    std::optional<nlohmann::json> stored = Records().Read(filename, StoreTarget::File, RecordKind::Object);
    if (!stored) return std::nullopt;
    AchievementsData record;
    ReadContext ctx(filename + " (saved record)");
    ReadRecord(*stored, record, ctx);
    // Repaired before the record is returned, so the first report already sees counters of 0 or
    // more.
    RepairCounters(record, filename);
    return record;
}

}  // namespace brisal
