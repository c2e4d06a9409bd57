/*
 * Keeps the lifetime counters, loads and stores their record, and connects them to the challenges
 * by number. On creation the component that wins the single-instance claim reads the record and
 * then gives the challenge code functions to read, reset and test counters. Play changes a counter
 * through its setter, which marks the record as changed; a later store writes it only if that mark
 * is set. Challenge numbers start at 1 and index one table, so the order of that table ties ids,
 * counters and upgrade tests together.
 */
#include "persistence/PlayerStats.h"

#include <cmath>
#include <iterator>

#include "goals/ChallengeWorld.h"
#include "goals/ChallengesManager.h"
#include "persistence/SaveDataManager.h"
#include "persistence/ShipDataWrapper.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

using D = PlayerStatsData;

// The counters in challenge-id order: "ch01" is the first, "ch31" the last.
constexpr PlayerStat D::*kCountersById[] = {&D::totalPlays,
                                            &D::totalDistance,
                                            &D::totalDistanceNoSloMo,
                                            &D::totalRescuedAnimals,
                                            &D::totalDistanceWithBoost,
                                            &D::totalCoins,
                                            &D::destroyedTurrets,
                                            &D::destroyedGates,
                                            &D::destroyedGeneratorGuns,
                                            &D::destroyedGeneratorBombs,
                                            &D::destroyedGeneratorMissiles,
                                            &D::destroyedUFOs,
                                            &D::dodgedMissiles,
                                            &D::dodgedOrbs,
                                            &D::dodgedUFOs,
                                            &D::dodgedTrees,
                                            &D::dodgedBuildings,
                                            &D::dodgedZappers,
                                            &D::destroyedTurretsGuns,
                                            &D::destroyedTurretsBombs,
                                            &D::destroyedTurretsMissiles,
                                            &D::upgradeAnythingOnShip,
                                            &D::maxedGunLevelUpgradeOnShip,
                                            &D::maxedAmmoCapacityUpgradeOnShip,
                                            &D::maxedBombCapacityUpgradeOnShip,
                                            &D::maxedMissleCapacityUpgradeOnShip,
                                            &D::totalRescuedBears,
                                            &D::totalRescuedCamels,
                                            &D::totalRescuedCows,
                                            &D::totalRescuedDogs,
                                            &D::totalRescuedElephants};
// Fails the build when a counter is added on one side only; it cannot notice two entries that
// changed places.
static_assert(std::size(kCountersById) == ChallengesManager::kNumCounters);

// Used to check a loaded record. It holds the 31 counters above and destroyedSilos, which is
// stored but measured by no challenge.
constexpr PlayerStat D::*kEveryCounter[] = {&D::totalPlays,
                                            &D::totalDistance,
                                            &D::totalDistanceNoSloMo,
                                            &D::totalRescuedAnimals,
                                            &D::totalDistanceWithBoost,
                                            &D::totalCoins,
                                            &D::destroyedTurrets,
                                            &D::destroyedTurretsGuns,
                                            &D::destroyedTurretsBombs,
                                            &D::destroyedTurretsMissiles,
                                            &D::destroyedGates,
                                            &D::destroyedSilos,
                                            &D::destroyedGeneratorGuns,
                                            &D::destroyedGeneratorBombs,
                                            &D::destroyedGeneratorMissiles,
                                            &D::dodgedMissiles,
                                            &D::dodgedOrbs,
                                            &D::dodgedUFOs,
                                            &D::dodgedTrees,
                                            &D::dodgedBuildings,
                                            &D::dodgedZappers,
                                            &D::destroyedUFOs,
                                            &D::upgradeAnythingOnShip,
                                            &D::maxedAmmoCapacityUpgradeOnShip,
                                            &D::maxedMissleCapacityUpgradeOnShip,
                                            &D::maxedBombCapacityUpgradeOnShip,
                                            &D::maxedGunLevelUpgradeOnShip,
                                            &D::totalRescuedBears,
                                            &D::totalRescuedCamels,
                                            &D::totalRescuedCows,
                                            &D::totalRescuedDogs,
                                            &D::totalRescuedElephants};

// False without a running engine or without its storage module. Loading then yields no record and
// serialize writes nothing.
bool StorageReady() {
    Engine* engine = Engine::Current();
    return engine && engine->GetSystem<StorageModule>();
}

// Whether the active ship still has something to buy on the line an upgrade counter measures.
bool UpgradeLeftToBuy(int counter) {
    const std::optional<ShipDataWrapper> active = SaveDataManager::GetActiveShipData();
    // Without an active ship there is nothing to buy, the same answer as for a counter that
    // measures no upgrade.
    if (!active) return false;
    const ShipDataWrapper& ship = *active;
    using L = ShipDataWrapper::Line;
    // The cases are 1-based places in kCountersById: 22 is upgradeAnythingOnShip, 23 the gun
    // level, 24 ammo, 25 bombs and 26 missiles. Reordering that table means renumbering these.
    switch (counter) {
        case 22:
            return ship.UpgradesAvailable();
        case 23:
            return !ship.IsGunLevelMaxed();
        case 24:
            return ship.LineValue(L::AmmoCapacity) != ship.LineMaxValue(L::AmmoCapacity);
        case 25:
            return ship.LineValue(L::BombCapacity) != ship.LineMaxValue(L::BombCapacity);
        case 26:
            return ship.LineValue(L::MissileCapacity) != ship.LineMaxValue(L::MissileCapacity);
        default:
            return false;
    }
}

}  // namespace

// Collects small steps until they make at least one unit, then counts whole units and carries the
// difference. With 0.9 in hand a step of 0.8 makes 1.7: 2 units are counted and -0.3 is carried,
// so the next steps first pay back what was rounded up.
void PlayerStatsData::addTravelDistance(float distance, bool slowMotionActive, bool boostActive) {
    // A NaN let in here would stay in the accumulator and spoil every later sum.
    if (!std::isfinite(distance) || distance <= 0.f) return;
    distanceAccumulator += distance;
    if (distanceAccumulator < 1.f) return;
    // Halves to even, as the nearest-integer rule of the counters asks.
    const float whole = std::nearbyint(distanceAccumulator);
    // The cap keeps the conversion within the range of int32, where a larger float would be
    // undefined behaviour.
    const auto n = static_cast<std::int32_t>(std::min(whole, 1e9f));
    totalDistance.Add(n);
    // The reset goes through the setter too, so it is refused during a tutorial or once the
    // challenge on this counter is complete.
    if (slowMotionActive)
        totalDistanceNoSloMo.SetValue(0);
    else
        totalDistanceNoSloMo.Add(n);
    if (boostActive) totalDistanceWithBoost.Add(n);
    // Taken off even when the setters refused the units, so distance flown in a tutorial is not
    // credited after it ends.
    distanceAccumulator -= whole;
}

PlayerStats* PlayerStats::instance() {
    return SingleInstance<PlayerStats>::Get();
}

void PlayerStats::OnCreate() {
    // A component that does not get the claim stops here: it loads nothing and does not replace
    // the functions the challenges use.
    if (!SingleInstance<PlayerStats>::Claim(*this)) return;
    // With no readable record, or no storage, the counters start at 0.
    data = deserialize(getFilename()).value_or(PlayerStatsData());
    // The data is replaced directly, past the setters, so a tutorial or a complete challenge
    // cannot hold back the erasing. Clearing the flag keeps Store from writing a record of zeros
    // before a counter changes again.
    ErasedRecords::OnErase(*this, [this] {
        data = PlayerStatsData();
        _unsaved = false;
    });
    AnswerTheChallenges();
    Log::Info("PlayerStats initialised.");
}

// The functions look up the instance at each call and do not capture this, so they hold no pointer
// that could outlive the component; with no instance a read gives 0 and a reset does nothing.
void PlayerStats::AnswerTheChallenges() {
    ChallengeWorld::SetCounters(
        [](int counter) {
            const PlayerStats* self = instance();
            // Valid numbers are 1 to 31, which map to indexes 0 to 30.
            if (!self || counter < 1 || counter > ChallengesManager::kNumCounters) return 0;
            return (self->data.*kCountersById[counter - 1]).Value();
        },
        [](int counter) {
            PlayerStats* self = instance();
            if (!self || counter < 1 || counter > ChallengesManager::kNumCounters) return;
            (self->data.*kCountersById[counter - 1]).SetValue(0);
        });
    ChallengeWorld::SetUpgradeTest(UpgradeLeftToBuy);
}

std::string PlayerStats::normalizeChallengeID(std::string_view chID) {
    return std::string(ChallengesManager::normalizeChallengeID(chID));
}

const PlayerStat* PlayerStats::trackingStatForChallengeID(std::string_view chID) const {
    const int n = ChallengesManager::CounterNumber(chID);
    // 0 means that the id has no counter. For "ch07" the number is 7 and the index 6,
    // destroyedTurrets.
    return n ? &(data.*kCountersById[n - 1]) : nullptr;
}

PlayerStat* PlayerStats::trackingStatForChallengeID(std::string_view chID) {
    const int n = ChallengesManager::CounterNumber(chID);
    return n ? &(data.*kCountersById[n - 1]) : nullptr;
}

int PlayerStats::valueForChallengeID(std::string_view chID) const {
    const PlayerStat* stat = trackingStatForChallengeID(chID);
    return stat ? stat->Value() : 0;
}

void PlayerStats::resetStatForChallengeID(std::string_view chID) {
    if (PlayerStat* stat = trackingStatForChallengeID(chID)) stat->SetValue(0);
}

// Compares addresses, not values, since many counters may hold the same number.
// PlayerStat::SetValue uses the result to find the challenge to check and notify; for
// destroyedSilos it is 0 and the challenges are not involved.
int PlayerStats::CounterNumberOf(const PlayerStat& stat) const {
    for (int i = 0; i < ChallengesManager::kNumCounters; ++i)
        if (&(data.*kCountersById[i]) == &stat) return i + 1;
    return 0;
}

void PlayerStats::reportChallenge(std::string_view name) {
    ChallengesManager* challenges = ChallengesManager::instance();
    const ChallengeData* c = challenges ? challenges->challengeByID(name) : nullptr;
    if (!c) return;
    // At or above, not equal: one Add can jump past the target, as from 28 to 33 with a target of
    // 30.
    if (valueForChallengeID(name) >= c->targetValue) challenges->completeChallenge(name);
}

void PlayerStats::reportChallenges() {
    if (ChallengesManager* challenges = ChallengesManager::instance()) {
        // Completing stores the slots; copy the ids first.
        std::string ids[ChallengesManager::kNumSlots];
        for (int i = 0; i < ChallengesManager::kNumSlots; ++i)
            ids[i] = challenges->getTrackingChallenges()[size_t(i)].id;
        // An empty id stands for a slot with nothing to report.
        for (const std::string& id : ids)
            if (!id.empty()) reportChallenge(id);
    }
    // Outside the block above, so the record is stored even when there is no challenges manager.
    Store();
}

void PlayerStats::Store() {
    if (_unsaved) serialize(getFilename());
}

void PlayerStats::serialize(const std::string& filename) {
    _unsaved = false;
    if (!StorageReady()) return;
    Records().Write(filename, WriteRecord(data), StoreTarget::File);
    Records().Commit();
}

// Returns nothing when there is no storage or no record to read, and OnCreate then falls back to a
// fresh record. Otherwise it returns a record in which no counter is negative.
std::optional<PlayerStatsData> PlayerStats::deserialize(const std::string& filename) {
    if (!StorageReady()) return std::nullopt;
    std::optional<nlohmann::json> stored = Records().Read(filename, StoreTarget::File, RecordKind::Object);
    if (!stored) return std::nullopt;
    PlayerStatsData record;
    ReadContext ctx(filename + " (saved record)");
    // A counter the record lacks keeps its 0; one stored wrong is named and left at 0.
    ReadRecord(*stored, record, ctx);
    // Goes through kEveryCounter so that destroyedSilos is checked as well. It sets _val directly
    // because this record is still a local one: the setter would apply the tutorial rule and leave
    // a -5 in place.
    for (PlayerStat D::*member : kEveryCounter) {
        PlayerStat& stat = record.*member;
        if (stat._val >= 0) continue;
        Log::Warning("{}: a counter was {}; it is 0 now", filename, stat._val);
        stat._val = 0;
    }
    return record;
}

}  // namespace brisal
