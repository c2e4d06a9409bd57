#include "persistence/SaveDataReading.h"

#include "persistence/PartialJson.h"
#include "persistence/StoredSaveDataRepair.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/storage/RecordParser.h"

namespace brisal {
namespace {

using nlohmann::json;

// Stored fields win; objects merge member by member, so what a damaged record lost comes from the
// older one. Both trees come from the record reader, so the depth is bounded.
void Overlay(json& base, const json& newer) {
    if (!base.is_object() || !newer.is_object()) {
        base = newer;
        return;
    }
    for (auto it = newer.begin(); it != newer.end(); ++it) Overlay(base[it.key()], it.value());
}

}  // namespace

SaveDataOutcome ReadSaveData(const std::optional<json>& usable, std::string_view unusableBytes,
                             const ShipDataList* catalogue, SaveData& out) {
    std::optional<json> record = usable;
    bool mended = false;
    if (!unusableBytes.empty()) {
        // A write torn part-way still holds the balance and the ships written before the tear.
        const json readable = ReadableBeginning(unusableBytes);
        if (readable.is_object() && !readable.empty()) {
            Log::Error(
                "SaveData: the stored record is cut short or damaged; {} of its fields could still be read{}",
                readable.size(), record ? ", the rest come from its backup" : "");
            json merged = record ? std::move(*record) : json::object();
            Overlay(merged, readable);
            record = std::move(merged);
            mended = true;
        }
    }
    if (!record || !record->is_object()) return SaveDataOutcome::Absent;
    mended = MendStoredSaveData(*record) || mended;
    if (catalogue) mended = MendShipStocks(*record, *catalogue) || mended;
    ReadContext ctx("SaveData (saved game)");
    ReadRecord(*record, out, ctx);
    mended = mended || ctx.errorCount() > 0;
    const bool inRange = out.RepairAfterLoad();
    return mended ? SaveDataOutcome::Mended : inRange ? SaveDataOutcome::InRange : SaveDataOutcome::AsStored;
}

SaveDataOutcome ReadSaveDataFromBytes(std::string_view bytes, const ShipDataList* catalogue, SaveData& out) {
    ParsedRecord parsed = ParseRecord(bytes);
    if (parsed.value && parsed.value->is_object()) return ReadSaveData(parsed.value, {}, catalogue, out);
    return ReadSaveData(std::nullopt, bytes, catalogue, out);
}

}  // namespace brisal
