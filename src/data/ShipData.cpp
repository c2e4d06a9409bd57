/*
 * Loads the active ship's record and the run modifiers from the record store when the component is
 * created, repairs them, and writes back what the repair changed. OnCreate must win the
 * single-instance claim first; a copy that fails it returns before loading anything. OnStart loads
 * only what the two flags show as not yet loaded. The active index is static, so it can be set
 * before a component exists.
 */
#include "data/ShipData.h"

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/StorageModule.h"
#include "shared/EngineStatics.h"
#include "shared/ErasedRecords.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {

template <typename T>
std::optional<T> ReadStored(const std::string& key) {
    std::optional<nlohmann::json> stored = Records().Read(key, StoreTarget::File, RecordKind::Object);
    if (!stored) return std::nullopt;
    T record;
    ReadContext ctx(key + " (saved record)");
    ReadRecord(*stored, record, ctx);
    return record;
}

}  // namespace

ShipData* ShipData::instance() {
    return SingleInstance<ShipData>::Get();
}

void ShipData::SetActiveShip(int index) {
    EngineStatics::ResetAtTeardown(&activeShip_, [] { activeShip_ = 0; });
    activeShip_ = index;
}

void ShipData::serialize(int idx) {
    Records().Write(filenameById(idx), WriteRecord(data), StoreTarget::File);
    Records().Commit();
}

std::optional<PersistentData> ShipData::deserialize(int idx) {
    return ReadStored<PersistentData>(filenameById(idx));
}

void ShipData::serializeMods() {
    Records().Write("mods", WriteRecord(mods), StoreTarget::File);
    Records().Commit();
}

std::optional<PersistentMods> ShipData::deserializeMods() {
    return ReadStored<PersistentMods>("mods");
}

void ShipData::ResetAndStoreMods() {
    mods.resetMods();
    serializeMods();
}

void ShipData::OnCreate() {
    if (!SingleInstance<ShipData>::Claim(*this)) return;
    LoadData();
    LoadMods();
    // The callback replaces the values in memory and writes nothing itself; DefaultData uses the
    // ship index active at that moment.
    ErasedRecords::OnErase(*this, [this] {
        data = DefaultData();
        mods.resetMods();
    });
}

void ShipData::OnStart() {
    if (instance() != this || (hasData_ && hasMods_)) return;
    Log::Info("deserialize");
    if (!hasData_) LoadData();
    if (!hasMods_) LoadMods();
}

void ShipData::LoadData() {
    if (auto stored = deserialize(activeShip_)) {
        data = *stored;
        if (data.Repair(filenameById(activeShip_)) > 0) serialize(activeShip_);
    } else {
        data = DefaultData();
        serialize(activeShip_);
    }
    hasData_ = true;
}

PersistentData ShipData::DefaultData() const {
    // With three defaults, indexes 0 to 2 are known; 3 or -1 warns and gives a fresh record
    // without touching the list.
    const bool known = activeShip_ >= 0 && activeShip_ < static_cast<int>(defaults.size());
    if (!known) Log::Warning("ShipData: no default record for ship index {}; using a fresh one", activeShip_);
    return known ? defaults[size_t(activeShip_)] : PersistentData();
}

void ShipData::LoadMods() {
    if (auto stored = deserializeMods()) {
        mods = *stored;
        if (mods.Repair() > 0) serializeMods();
    } else {
        // Unlike a missing ship record, missing modifiers are reset in memory only and not stored
        // here.
        mods.resetMods();
    }
    hasMods_ = true;
}

}  // namespace brisal
