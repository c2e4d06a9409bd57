/*
 * Holds the animal catalogue's lookups and the translation of animal kinds to and from JSON. A
 * kind's number is its index in one name table, which serves reading, writing and log messages
 * alike. The lookups scan the catalogue in order and return copies of the enabled entries that
 * match. The registration at the end tells the type registry which fields the records have.
 */
#include "animals/AnimalData.h"

#include <algorithm>
#include <array>

#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

// The order must match the AnimalType values: inserting a name in the middle would shift the
// meaning of every number after it.
constexpr std::array<std::string_view, kAnimalTypeCount> kTypeNames = {
    "Cow",  "Camel", "Bear",  "Dog",  "Elephant", "Alpaca", "Cat",   "Chicken", "Deer",  "Duck",  "Giraffe",
    "Goat", "Hippo", "Horse", "Lion", "Pig",      "Rabbit", "Rhino", "Sheep",   "Tiger", "Zebra",
};

}  // namespace

std::string_view AnimalTypeName(AnimalType type) {
    const int i = static_cast<int>(type);
    // A value outside the table gives an empty name instead of reading past the end.
    return i >= 0 && i < kAnimalTypeCount ? kTypeNames[static_cast<size_t>(i)] : std::string_view();
}

std::vector<AnimalRuntimeDatum> AnimalRuntimeData::AnimalDataFromLevel(const std::string& levelID) const {
    std::vector<AnimalRuntimeDatum> found;
    for (const AnimalRuntimeDatum& a : _animals)
        if (a._enabled &&
            std::find(a._levelsFoundIn.begin(), a._levelsFoundIn.end(), levelID) != a._levelsFoundIn.end())
            found.push_back(a);
    // No match is logged but still returns an empty list, so callers must check before picking an
    // entry.
    if (found.empty()) Log::Error("Can't find animal for level: {}", levelID);
    return found;
}

std::vector<AnimalRuntimeDatum> AnimalRuntimeData::AnimalDataFromType(AnimalType type) const {
    std::vector<AnimalRuntimeDatum> found;
    for (const AnimalRuntimeDatum& a : _animals)
        if (a._enabled && a._type == type) found.push_back(a);
    if (found.empty()) Log::Error("Can't find animal for type: {}", AnimalTypeName(type));
    return found;
}

AnimalRuntimeDatum AnimalRuntimeData::Placeholder() {
    AnimalRuntimeDatum d;
    // Only the id is set; the other fields keep the record's defaults.
    d._id = kPlaceholderID;
    return d;
}

void JsonCodec<AnimalType>::Read(const nlohmann::json& j, AnimalType& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
        // Checked as a long long before the cast, so a large number can't wrap into the valid
        // range. 3 reads as Dog, while 21 and -1 are errors that leave out unchanged.
        const auto v = j.get<long long>();
        if (v < 0 || v >= kAnimalTypeCount)
            return ctx.Error(fmt::format("{} is not an animal kind (0 to 20)", v));
        out = static_cast<AnimalType>(v);
        return;
    }
    // A number with a fraction part, even 3.0, is not an integer to the JSON library and ends
    // here.
    if (!j.is_string()) return ctx.Expected("an animal kind (\"Cow\" ... \"Zebra\")", j);
    const std::string s = j.get<std::string>();
    // The match is exact and case-sensitive: "Dog" is found at index 3, "dog" is an error.
    const auto it = std::find(kTypeNames.begin(), kTypeNames.end(), std::string_view(s));
    if (it == kTypeNames.end()) return ctx.Error(fmt::format("unknown animal kind \"{}\"", s));
    out = static_cast<AnimalType>(it - kTypeNames.begin());
}

nlohmann::json JsonCodec<AnimalType>::Write(AnimalType v) {
    // Writes the name, not the number, so saved text doesn't depend on the table's order.
    return std::string(AnimalTypeName(v));
}

void RegisterAnimalData() {
    TypeRegistry::Get()
        .Record<AnimalRuntimeDatum>("AnimalRuntimeDatum")
        .Field("_id", &AnimalRuntimeDatum::_id)
        .Field("_type", &AnimalRuntimeDatum::_type)
        .Field("_name", &AnimalRuntimeDatum::_name)
        .Field("_levelsFoundIn", &AnimalRuntimeDatum::_levelsFoundIn)
        .Field("_arkYRotation", &AnimalRuntimeDatum::_arkYRotation)
        .Field("_arkScale", &AnimalRuntimeDatum::_arkScale, Within<float>{0.05f, 20.f})
        .Field("_enabled", &AnimalRuntimeDatum::_enabled)
        .Field("_templatePath", &AnimalRuntimeDatum::_templatePath);
    TypeRegistry::Get()
        .Record<AnimalRuntimeData>("AnimalRuntimeData")
        .Field("_animals", &AnimalRuntimeData::_animals);
}

}  // namespace brisal
