#include "goals/ChallengesManager.h"

#include <algorithm>
#include <optional>
#include <random>

#include "goals/ChallengeWorld.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

constexpr int kFirstRescueCounter = 27;  // bears ... elephants are 27 ... 31
constexpr int kUpgradeCounters[] = {22, 23, 24, 25, 26};

bool StorageReady() {
    Engine* engine = Engine::Current();
    return engine && engine->GetSystem<StorageModule>();
}

}  // namespace

ChallengesManager* ChallengesManager::instance() {
    return SingleInstance<ChallengesManager>::Get();
}

std::string_view ChallengesManager::normalizeChallengeID(std::string_view chID) {
    return chID.substr(0, chID.find('_'));
}

int ChallengesManager::CounterNumber(std::string_view chID) {
    const std::string_view id = normalizeChallengeID(chID);
    if (id.size() != 4 || id.substr(0, 2) != "ch" || id[2] < '0' || id[2] > '9' || id[3] < '0' || id[3] > '9')
        return 0;
    const int n = (id[2] - '0') * 10 + (id[3] - '0');
    return n >= 1 && n <= kNumCounters ? n : 0;
}

void ChallengesManager::OnCreate() {
    if (!SingleInstance<ChallengesManager>::Claim(*this)) return;
    DropUnusableEntries();
    // The slots come back from the record at the next refresh; after an erase they start empty.
    ErasedRecords::OnErase(*this, [this] {
        trackingChallenges = Slots();
        _storedSlots = nlohmann::json();
    });
    Log::Info("ChallengesManager: {} challenges", data.size());
}

// The list's reader has named each refused entry (file and index); what is left is usable.
void ChallengesManager::DropUnusableEntries() {
    std::erase_if(data, [](const ChallengeData& c) { return CounterNumber(c.id) == 0; });
    for (ChallengeData& c : data) c.isComplete = false;
}

const ChallengeData* ChallengesManager::challengeByID(std::string_view id) const {
    for (const ChallengeData& c : data)
        if (c.id == id) return &c;
    return nullptr;
}

const ChallengeData* ChallengesManager::trackingChallengeByCounter(int counter) const {
    if (counter <= 0) return nullptr;
    for (const ChallengeData& slot : trackingChallenges)
        if (!slot.empty() && CounterNumber(slot.id) == counter) return &slot;
    return nullptr;
}

bool ChallengesManager::isChallengeComplete(const ChallengeData& c) {
    return c.isComplete || c.isChallengeComplete(ChallengeWorld::CounterValue(CounterNumber(c.id)));
}

void ChallengesManager::OnStatUpdated(int counter) {
    if (const ChallengeData* slot = trackingChallengeByCounter(counter))
        OnChallengeProgressUpdated.Raise(*slot);
}

std::vector<ChallengesManager::ChallengeStatus> ChallengesManager::GetActiveChallengesStatus() {
    std::vector<ChallengeStatus> out;
    const ChallengesManager* self = instance();
    if (!self) return out;
    for (const ChallengeData& slot : self->trackingChallenges) {
        if (slot.empty()) continue;
        // In 64 bits: a counter past about 21 million times 100 would not fit in 32.
        const std::int64_t value = ChallengeWorld::CounterValue(CounterNumber(slot.id));
        const std::int64_t target = std::max<std::int64_t>(slot.targetValue, 1);
        out.push_back({slot.id, static_cast<float>(double(value) * 100.0 / double(target))});
    }
    return out;
}

bool ChallengesManager::IsChallengeContained(const Slots& challenges, const ChallengeData& target) {
    const int counter = CounterNumber(target.id);
    for (const ChallengeData& c : challenges) {
        if (c.empty()) continue;
        if (c.id == target.id || (counter && CounterNumber(c.id) == counter)) return true;
    }
    return false;
}

bool ChallengesManager::CheckUpgradeChallengeIsValidForShip(const ChallengeData& c) {
    const int counter = CounterNumber(c.id);
    if (std::find(std::begin(kUpgradeCounters), std::end(kUpgradeCounters), counter) ==
        std::end(kUpgradeCounters))
        return false;  // an upgrade challenge must use one of the upgrade counters
    return ChallengeWorld::UpgradeLeftToBuy(counter);
}

bool ChallengesManager::ChallengeIsAnimalRescue(const ChallengeData& c) {
    return CounterNumber(c.id) >= kFirstRescueCounter;
}

bool ChallengesManager::CheckAnimalRescueChallengeValid(const ChallengeData& c) {
    return ChallengeWorld::RescuePossible(CounterNumber(c.id));
}

bool ChallengesManager::ChallengeIsValid(const ChallengeData& c) const {
    if (c.chType == ChallengeData::CHALLENGE_TYPE::UPGRADE && !CheckUpgradeChallengeIsValidForShip(c))
        return false;
    if (ChallengeIsAnimalRescue(c) && !CheckAnimalRescueChallengeValid(c)) return false;
    if (!challengeByID(c.id)) {
        Log::Error("Couldn't find challenge: {}", c.id);
        return false;
    }
    return true;
}

ChallengeData ChallengesManager::nextChallenge(int requiredStars) {
    std::vector<const ChallengeData*> candidates, preferred;
    for (const ChallengeData& c : data) {
        if (IsChallengeContained(trackingChallenges, c) || c.isComplete || !ChallengeIsValid(c)) continue;
        candidates.push_back(&c);
        if (c.starsReward == requiredStars) preferred.push_back(&c);
    }
    const auto& pool = preferred.empty() ? candidates : preferred;
    if (pool.empty()) return {};
    // A stream of its own: which challenges a save holds must not move the level's random draws
    // (the corridor of a seed is the same whatever was tracked), and the same save draws the same.
    std::seed_seq seeds{_drawSeed, std::uint32_t(ChallengeWorld::CounterValue(1)), std::uint32_t(_draws++),
                        std::uint32_t(requiredStars)};
    std::mt19937 draw(seeds);
    return *pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(draw)];
}

void ChallengesManager::SettleSlots() {
    for (const ChallengeData& slot : trackingChallenges) {
        if (slot.empty() || slot.isComplete) continue;
        if (slot.isChallengeComplete(ChallengeWorld::CounterValue(CounterNumber(slot.id)))) {
            Log::Info("Challenge {} reached its target in a run that ended before its report", slot.id);
            completeChallenge(slot.id);
        }
    }
}

void ChallengesManager::nextTrackingChallenges() {
    LoadSlots();
    SettleSlots();
    for (int i = 0; i < kNumSlots; ++i) {
        ChallengeData& slot = trackingChallenges[size_t(i)];
        if (!slot.empty() && !slot.isComplete && ChallengeIsValid(slot)) continue;
        // A finished challenge leaves the slot with its counter back at 0, ready for whichever
        // challenge measures it next.
        const int oldCounter = slot.empty() ? 0 : CounterNumber(slot.id);
        const bool oldDone = !slot.empty() && slot.isComplete;
        slot = nextChallenge(i + 1);
        if (oldDone && oldCounter) ChallengeWorld::ResetCounter(oldCounter);
        if (!slot.empty()) ChallengeWorld::ResetCounter(CounterNumber(slot.id));
    }
    resetChallenges();
}

void ChallengesManager::resetChallenges() {
    for (const ChallengeData& slot : trackingChallenges) {
        if (slot.empty() || slot.persistentChallenge) continue;
        Log::Info("Resetting stat for challenge: {}", slot.id);
        ChallengeWorld::ResetCounter(CounterNumber(slot.id));
    }
    StoreSlots();
}

void ChallengesManager::completeChallenge(std::string_view name) {
    for (ChallengeData& slot : trackingChallenges) {
        if (slot.empty() || slot.id != name || slot.isComplete) continue;
        slot.isComplete = true;
        // Stored before the stars are paid: a game killed in between loses the stars of this one
        // challenge rather than paying them twice.
        StoreSlots();
        ++_completedCount;
        _starsAwarded += std::max(0, slot.starsReward);
        Log::Info("Challenge complete: {} ({} star(s))", slot.id, slot.starsReward);
        ChallengeWorld::Reward(slot);
        OnChallengeCompleted.Raise(slot);
    }
}

void ChallengesManager::LoadSlots() {
    if (!StorageReady()) return;
    std::optional<nlohmann::json> stored = Records().Read(kRecordKey, StoreTarget::File, RecordKind::Object);
    trackingChallenges = Slots();
    _storedSlots = stored.value_or(nlohmann::json());
    if (!stored) return;
    // {"slots": [challenge or null, ...]}: null is an empty slot.
    const auto slots = stored->find("slots");
    if (slots == stored->end() || !slots->is_array()) {
        Log::Error("{} (saved record): no list of slots; the slots start empty", kRecordKey);
        return;
    }
    if (slots->size() > size_t(kNumSlots))
        Log::Warning("{}: {} slots stored; the first {} are kept", kRecordKey, slots->size(), kNumSlots);
    ReadContext ctx(std::string(kRecordKey) + " (saved record)");
    const auto scope = ctx.Enter("slots");
    for (size_t i = 0; i < slots->size() && i < size_t(kNumSlots); ++i) {
        if ((*slots)[i].is_null()) continue;
        const auto at = ctx.Enter(i);
        ChallengeData kept;
        ReadRecord((*slots)[i], kept, ctx);
        if (kept.empty()) continue;
        // The texts, target and stars come from today's list; the save keeps which and whether done.
        if (const ChallengeData* current = challengeByID(kept.id)) {
            trackingChallenges[i] = *current;
            trackingChallenges[i].isComplete = kept.isComplete;
        } else {
            trackingChallenges[i] = kept;  // invalid: replaced at this refresh
        }
    }
}

void ChallengesManager::StoreSlots() {
    if (!StorageReady()) return;
    nlohmann::json slots = nlohmann::json::array();
    for (const ChallengeData& slot : trackingChallenges)
        slots.push_back(slot.empty() ? nlohmann::json(nullptr) : WriteRecord(slot));
    nlohmann::json record{{"slots", std::move(slots)}};
    // A refresh that changed nothing (the pre-game's, then the run's) writes nothing.
    if (record == _storedSlots) return;
    if (Records().Write(kRecordKey, record, StoreTarget::File)) _storedSlots = std::move(record);
    Records().Commit();
}

}  // namespace brisal
