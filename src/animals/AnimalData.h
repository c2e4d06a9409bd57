#pragma once
// The animal catalogue (design data asset "GameData/AnimalRuntimeData"): every species with its
// kind, name, the levels it is found in, how the animals screen shows it and its model template.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/JsonCodec.h"

namespace brisal {

enum class AnimalType {
    Cow = 0,
    Camel,
    Bear,
    Dog,
    Elephant,
    Alpaca,
    Cat,
    Chicken,
    Deer,
    Duck,
    Giraffe,
    Goat,
    Hippo,
    Horse,
    Lion,
    Pig,
    Rabbit,
    Rhino,
    Sheep,
    Tiger,
    Zebra,
};
inline constexpr int kAnimalTypeCount = 21;

// "Cow", "Zebra"; "" for a number outside the enumeration.
std::string_view AnimalTypeName(AnimalType type);

// The part of an entry common to the editing and the run-time form.
struct AnimalDatumBase {
    std::string _id;
    AnimalType _type = AnimalType::Cow;
    std::string _name;
    std::vector<std::string> _levelsFoundIn;
    float _arkYRotation = 45;
    float _arkScale = 1;
    bool _enabled = true;
};

struct AnimalRuntimeDatum : AnimalDatumBase {
    std::string _templatePath;
};

struct AnimalRuntimeData {
    static constexpr const char* kResourcePath = "GameData/AnimalRuntimeData";
    // The entry made for an id the catalogue lacks, or for a level without species.
    static constexpr const char* kPlaceholderID = "Undiscovered Animal Species";

    std::vector<AnimalRuntimeDatum> _animals;

    const std::vector<AnimalRuntimeDatum>& Animals() const { return _animals; }
    // Enabled entries, in catalogue order; empty (after an error) when there are none.
    std::vector<AnimalRuntimeDatum> AnimalDataFromLevel(const std::string& levelID) const;
    std::vector<AnimalRuntimeDatum> AnimalDataFromType(AnimalType type) const;

    static AnimalRuntimeDatum Placeholder();
};

// Kinds are written by name in content ("Giraffe"); a number is taken when it is one of them.
template <>
struct JsonCodec<AnimalType> {
    static void Read(const nlohmann::json& j, AnimalType& out, ReadContext& ctx);
    static nlohmann::json Write(AnimalType v);
};

void RegisterAnimalData();

}  // namespace brisal
