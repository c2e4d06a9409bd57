/*
 * Checks a ship catalogue, corrects its ids in place and logs each problem. Ids are settled first:
 * ships whose JSON entry has none get a repeatable one, then later ships with an id already seen
 * are removed. The enabled ships that remain are checked for empty upgrade lists, for guns and
 * formations out of range, and for ammo lines that end apart from their capacity. Errors add up to
 * the result, while an ammo mismatch only warns.
 */
#include "data/ShipCatalogueCheck.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

int ReportEmptyLists(const ShipData2& ship, const std::string& where) {
    // Pairs each list's name with its length so that one loop can report them all. A new upgrade
    // line that must not be empty needs its own row here.
    const std::pair<const char*, size_t> lists[] = {
        {"m_xShieldStatData", ship.m_xShieldStatData.size()},
        {"m_xSlowMotionStatData", ship.m_xSlowMotionStatData.size()},
        {"m_xGunStatData", ship.m_xGunStatData.size()},
        {"m_xFormationStatData", ship.m_xFormationStatData.size()},
        {"m_xFirerateStatData", ship.m_xFirerateStatData.size()},
        {"m_xAmmoCapacityStatData", ship.m_xAmmoCapacityStatData.size()},
        {"m_xAmmoStatData", ship.m_xAmmoStatData.size()},
        {"m_xBombCapacityStatData", ship.m_xBombCapacityStatData.size()},
        {"m_xMissileCapacityStatData", ship.m_xMissileCapacityStatData.size()},
        {"_backFireStatData", ship._backFireStatData.size()},
    };
    int errors = 0;
    for (const auto& [name, size] : lists) {
        if (size > 0) continue;
        Log::Error("{}: ship \"{}\" ({}): {} is empty; an enabled ship needs at least one level", where,
                   ship.m_id, ship._templatePath, name);
        ++errors;
    }
    return errors;
}

// Gun kinds and levels pick one of the nine gun pictures and the guns' behaviour; formations name
// a firing pattern. Anything else would index past those tables.
int ReportOutOfRangeEntries(const ShipData2& ship, const std::string& where) {
    int errors = 0;
    for (size_t i = 0; i < ship.m_xGunStatData.size(); ++i) {
        const ShipGunStatData& gun = ship.m_xGunStatData[i];
        const int type = static_cast<int>(gun.m_eType);
        // Type and level must both fit: type 2 level 2 passes, while type 3 level 0 and type 0
        // level 3 are reported. NUM_GUN_TYPES is the count, not a kind.
        if (type >= 0 && type < static_cast<int>(SHIP_GUN_TYPE::NUM_GUN_TYPES) && gun.m_iLevel >= 0 &&
            gun.m_iLevel < 3)
            continue;
        Log::Error(
            "{}: ship \"{}\": m_xGunStatData/{}: gun type {} level {} does not exist (types 0-2, levels 0-2)",
            where, ship.m_id, i, type, gun.m_iLevel);
        ++errors;
    }
    for (size_t i = 0; i < ship.m_xFormationStatData.size(); ++i) {
        const int formation = ship.m_xFormationStatData[i].m_xValue;
        if (formation >= 0 && formation < FireFormationKind::MAX) continue;
        Log::Error("{}: ship \"{}\": m_xFormationStatData/{}: formation {} does not exist", where, ship.m_id,
                   i, formation);
        ++errors;
    }
    return errors;
}

// The ammo line is bought up to the current ammo capacity. Unless both lines end on the same value
// the ship either can never max its ammo or is offered ammo past the ammo line's last level.
void ReportAmmoBeyondCapacity(const ShipData2& ship, const std::string& where) {
    // Calling back() on an empty vector is undefined, so this test has to come first. The empty
    // list itself is already logged by ReportEmptyLists, which runs earlier for the same ship.
    if (ship.m_xAmmoStatData.empty() || ship.m_xAmmoCapacityStatData.empty()) return;
    const int ammo = ship.m_xAmmoStatData.back().m_xValue;
    const int capacity = ship.m_xAmmoCapacityStatData.back().m_xValue;
    if (ammo == capacity) return;
    Log::Warning(
        "{}: ship \"{}\": the ammo line ends at {} but the ammo capacity line at {}; they should end "
        "together",
        where, ship.m_id, ammo, capacity);
}

// Built from catalogue content alone, so it comes out the same on every launch. An id from a
// template path survives reordering; the fallback does not, as the third ship is "ship-2" only
// while it stays third.
std::string StableIdFor(const ShipData2& ship, size_t index) {
    return ship._templatePath.empty() ? "ship-" + std::to_string(index) : "ship:" + ship._templatePath;
}

// Matches JSON entry i to parsed ship i, so it must run before any ship is removed from the
// catalogue.
int GiveMissingIds(ShipDataList& catalogue, const std::string& where, const nlohmann::json& source) {
    const auto ships = source.find("m_xShipData");
    if (ships == source.end() || !ships->is_array()) return 0;
    int errors = 0;
    for (size_t i = 0; i < ships->size() && i < catalogue.m_xShipData.size(); ++i) {
        const nlohmann::json& entry = (*ships)[i];
        // The JSON has to be asked, because the ShipData2 constructor fills m_id with a random id
        // and the parsed ship cannot show whether the file gave one. Only the key's presence
        // counts, not its value.
        if (!entry.is_object() || entry.contains("m_id")) continue;
        ShipData2& ship = catalogue.m_xShipData[i];
        ship.m_id = StableIdFor(ship, i);
        Log::Error(
            "{}: /m_xShipData/{}: the ship has no m_id; its save entry is keyed \"{}\" until it has one",
            where, i, ship.m_id);
        ++errors;
    }
    return errors;
}

}  // namespace

int CheckShipCatalogue(ShipDataList& catalogue, const std::string& where, const nlohmann::json* source) {
    int errors = source ? GiveMissingIds(catalogue, where, *source) : 0;
    // Two ships on one id would share one save entry: buying one would unlock both.
    std::set<std::string> ids;
    // The second part of insert's result is false for an id already in the set, which marks the
    // ship for removal. Disabled ships take part too, and so do the ids just made by
    // GiveMissingIds.
    std::erase_if(catalogue.m_xShipData, [&](const ShipData2& ship) {
        if (ids.insert(ship.m_id).second) return false;
        Log::Error("{}: two ships share the id \"{}\"; only the first is used", where, ship.m_id);
        ++errors;
        return true;
    });
    int enabled = 0;
    for (const ShipData2& ship : catalogue.m_xShipData) {
        // A disabled ship may have empty or unfinished lists without raising an error.
        if (!ship._enabled) continue;
        ++enabled;
        errors += ReportEmptyLists(ship, where);
        errors += ReportOutOfRangeEntries(ship, where);
        ReportAmmoBeyondCapacity(ship, where);
    }
    if (enabled == 0) {
        Log::Error("{}: the catalogue has no enabled ship", where);
        ++errors;
    }
    return errors;
}

}  // namespace brisal
