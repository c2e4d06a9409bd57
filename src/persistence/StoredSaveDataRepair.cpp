/*
 * Repairs a saved game while it is still JSON, in two separate passes that each return whether
 * they changed the record. MendStoredSaveData needs no catalogue: it turns an unusable coin
 * balance into one within 0 to the 32-bit maximum and drops ship entries that are not objects.
 * MendShipStocks fills in bomb and missile stocks from the catalogue, for listed ships whose
 * entries are objects. Values that are readable but out of range are mostly left as they are.
 */
#include "persistence/StoredSaveDataRepair.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/ShipDataList.h"
#include "platform/engine/Log.h"
#include "platform/engine/ReadContext.h"

namespace brisal {
namespace {

using nlohmann::json;

// Held in 64 bits so that larger stored numbers can be compared and clamped before they are
// narrowed.
constexpr std::int64_t kMostCoins = std::numeric_limits<std::int32_t>::max();

std::int64_t ClampCoins(std::int64_t n) {
    return std::clamp<std::int64_t>(n, 0, kMostCoins);
}

// 1500.9 gives 1500, -3.5 gives 0 and 3e9 gives 2147483647. The upper bound is tested before the
// cast because casting a double that does not fit is undefined. NaN must not come in; both callers
// test for it.
std::int64_t CoinsFromFraction(double d) {
    d = std::trunc(d);
    if (d >= double(kMostCoins)) return kMostCoins;
    return d <= 0 ? 0 : static_cast<std::int64_t>(d);
}

// A whole or fractional number written as text ("1500", " 1500 ", "1500.0"); nothing otherwise.
std::optional<std::int64_t> CoinsInText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars does not accept a leading plus sign.
    if (*begin == '+') ++begin;
    std::int64_t n = 0;
    // The whole text must be used up: "1500.0" stops at the point and goes on to the fractional
    // attempt below.
    if (const auto [at, error] = std::from_chars(begin, end, n); at == end) {
        if (error == std::errc()) return ClampCoins(n);
        // Too many digits even for 64 bits: the sign alone decides between nothing and the
        // maximum.
        if (error == std::errc::result_out_of_range) return *begin == '-' ? 0 : kMostCoins;
    }
    double d = 0;
    // Also takes exponents, so "1e3" is 1000. The finite test is needed because from_chars accepts
    // "inf" and "nan".
    if (const auto [at, error] = std::from_chars(begin, end, d);
        error == std::errc() && at == end && std::isfinite(d))
        return CoinsFromFraction(d);
    return std::nullopt;
}

// The balance a stored coin value stands for, when the reader would refuse it; nothing when the
// reader takes it as it is (or nothing can be made of it, which the reader then reports).
std::optional<std::int64_t> CoinsToMend(const json& coins) {
    // Must be tested first: is_number_integer is true for unsigned values as well, and a huge one
    // read as signed would turn negative and be clamped to 0.
    if (coins.is_number_unsigned()) {
        const auto n = coins.get<std::uint64_t>();
        if (n <= std::uint64_t(kMostCoins)) return std::nullopt;
        return kMostCoins;
    }
    if (coins.is_number_integer()) {
        const auto n = coins.get<std::int64_t>();
        // -5 fits in 32 bits and is left alone here, while -3000000000 does not fit and becomes 0.
        if (n >= std::numeric_limits<std::int32_t>::min() && n <= kMostCoins) return std::nullopt;
        return ClampCoins(n);
    }
    if (coins.is_number_float()) {
        const double d = coins.get<double>();
        // A whole value such as 1500.0 is left as it is; 1500.5 becomes 1500.
        if (!std::isfinite(d) || (d == std::trunc(d) && std::abs(d) <= double(kMostCoins)))
            return std::nullopt;
        return CoinsFromFraction(d);
    }
    if (coins.is_string()) return CoinsInText(coins.get<std::string>());
    return std::nullopt;
}

bool MendCoins(json& record) {
    auto it = record.find("m_iCoins");
    if (it == record.end()) return false;
    const std::optional<std::int64_t> mended = CoinsToMend(*it);
    if (!mended) return false;
    // Logged before the assignment, while the old value is still there to show; 40 characters keep
    // a long text from filling the log.
    Log::Warning("SaveData: the coin balance is stored as {} ({}); it is read as {}",
                 it->dump().substr(0, 40), JsonTypeName(*it), *mended);
    *it = *mended;
    return true;
}

bool DropShipEntriesThatAreNotObjects(json& record) {
    auto ships = record.find("m_xShipData");
    if (ships == record.end() || !ships->is_object()) return false;
    // The ids are collected first because erasing inside the loop would invalidate its iterator.
    std::vector<std::string> unreadable;
    for (auto it = ships->begin(); it != ships->end(); ++it)
        if (!it->is_object()) unreadable.push_back(it.key());
    for (const std::string& id : unreadable) {
        Log::Error(
            "SaveData: the entry for ship \"{}\" is {}, not an object; the ship's progress cannot be read",
            id, JsonTypeName((*ships)[id]));
        ships->erase(id);
    }
    return !unreadable.empty();
}

// [2, 0, 1] passes; [2, 0] and [2, 0, 1.5] do not. Negative counts pass, since only the shape is
// judged.
bool IsStock(const json& value) {
    if (!value.is_array() || value.size() != 3) return false;
    for (const json& n : value)
        if (!n.is_number_integer()) return false;
    return true;
}

template <size_t N>
bool MendStock(json& entry, const char* field, const std::array<std::int32_t, N>& initial,
               const std::string& id) {
    auto it = entry.find(field);
    if (it != entry.end() && IsStock(*it)) return false;
    Log::Warning("SaveData: ship {} has {} for {}; it gets the ship's initial stock", id,
                 it == entry.end() ? "nothing" : JsonTypeName(*it), field);
    // Replaces the whole array, or adds it when missing; single numbers are not rescued from a
    // damaged one.
    entry[field] = initial;
    return true;
}

}  // namespace

bool MendShipStocks(json& record, const ShipDataList& catalogue) {
    if (!record.is_object()) return false;
    auto ships = record.find("m_xShipData");
    if (ships == record.end() || !ships->is_object()) return false;
    bool mended = false;
    for (auto it = ships->begin(); it != ships->end(); ++it) {
        if (!it->is_object()) continue;
        const ShipData2* ship = nullptr;
        for (const ShipData2& s : catalogue.m_xShipData)
            if (s.m_id == it.key()) ship = &s;
        // A ship the catalogue does not list has no initial stock to take, so its entry stays
        // untouched.
        if (!ship) continue;
        mended = MendStock(*it, "m_aiBombs", ship->m_aiInitialBombs, it.key()) || mended;
        // The call stands before the || so that missiles are still mended when the bombs already
        // were.
        mended = MendStock(*it, "m_aiMissiles", ship->m_aiInitialMissiles, it.key()) || mended;
    }
    return mended;
}

bool MendStoredSaveData(json& record) {
    if (!record.is_object()) return false;
    // Both results are stored first; joining the calls with || would skip the ship entries
    // whenever the coins were mended.
    const bool coins = MendCoins(record);
    const bool ships = DropShipEntriesThatAreNotObjects(record);
    return coins || ships;
}

}  // namespace brisal
