// Reads arbitrary bytes as a content file: as a template (its base merged, its objects built and
// their references resolved, without running any component), as a data asset, as a sound clip and
// as animation clips; and, in the place of the shipped file, as the animal catalogue the animal
// manager takes in, the pickup table the ship's pickup rules look up, the ship catalogue and the
// rank table with the checks the game-data manager runs on them. An input whose "type" names a
// kind of data asset is read as that kind only, as the game would; any other as every kind. The
// shipped assets are there for bases and nested templates.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "animals/AnimalData.h"
#include "animals/AnimalManager.h"
#include "app/GameModule.h"
#include "data/ShipCatalogueCheck.h"
#include "data/ShipDataList.h"
#include "goals/PlayerRankData.h"
#include "pickups/PickupData.h"
#include "pickups/PlayerPickup.h"
#include "platform/PlatformModule.h"
#include "platform/audio/ClipParser.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/AnimationLibrary.h"

namespace {

constexpr const char* kPath = "Fuzz/Input";

// The record types the game loads as data assets.
constexpr const char* kAssetTypes[] = {
    "ShipDataList",           "PlayerRankData", "WeaponImageData",   "InGameVFXList",
    "PersistentPlayerData",   "LevelSettings",  "MaterialAsset",     "AnimationClipSet",
    "AnimatorControllerDesc", "UiSprite",       "AnimalRuntimeData", "PickupData",
};

void ReadAsTemplate(brisal::Resources& resources) {
    auto templ = resources.LoadTemplate(kPath);
    if (!templ) return;
    brisal::ReadContext ctx(std::string(kPath) + ".json");
    if (brisal::Object* root = brisal::BuildObjectTree(templ->root, ctx, nullptr))
        brisal::ResolveObjectRefs(ctx, root);
}

// The kinds to read the input as: the one its "type" names, or every kind.
std::vector<std::string> KindsToRead(const nlohmann::json& input) {
    if (input.is_object() && input.contains("type") && input["type"].is_string())
        for (const char* name : kAssetTypes)
            if (input["type"] == name) return {name};
    return {std::begin(kAssetTypes), std::end(kAssetTypes)};
}

// Each kind from a path of its own: the resource cache hands a path out as one kind only.
void ReadAsDataAssets(brisal::Resources& resources, std::string_view bytes,
                      const std::vector<std::string>& kinds) {
    for (const std::string& name : kinds) {
        const brisal::TypeInfo* info = brisal::TypeRegistry::Get().Find(name);
        const std::string path = std::string(kPath) + "/" + name;
        if (info && resources.AddFromBytes(path, bytes)) resources.LoadAssetOfType(path, info->type);
    }
}

// The game's own readers of the tables, each from the shipped file's place.
void ReadAsGameTable(brisal::Engine& engine, std::string_view bytes, const std::string& kind) {
    brisal::Resources& resources = engine.resources();
    if (kind == "AnimalRuntimeData" &&
        resources.AddFromBytes(brisal::AnimalRuntimeData::kResourcePath, bytes)) {
        brisal::AnimalManager::Initialise(engine.CreateObject("Game Dependencies"));
        brisal::AnimalManager::GetAnimalFromID("cow");
    } else if (kind == "PickupData" && resources.AddFromBytes(brisal::PickupData::kPath, bytes)) {
        for (int p = 0; p <= brisal::PickupKind::Invalid; ++p)
            brisal::PlayerPickup::GetSpawnTemplateFromPickup(static_cast<brisal::PickupKind::PICKUPS>(p));
    } else if (kind == "ShipDataList" && resources.AddFromBytes(kPath, bytes)) {
        if (auto list = resources.LoadAsset<brisal::ShipDataList>(kPath)) {
            brisal::ShipDataList copy = *list;
            auto source = resources.LoadJson(kPath);
            brisal::CheckShipCatalogue(copy, std::string(kPath) + ".json",
                                       source && source->is_object() ? source.get() : nullptr);
        }
    } else if (kind == "PlayerRankData" && resources.AddFromBytes(kPath, bytes)) {
        if (auto ranks = resources.LoadAsset<brisal::PlayerRankData>(kPath))
            ranks->ReportContentErrors(std::string(kPath) + ".json");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // BRISAL_FUZZ_LOG=1 shows the game's log lines, to see what an input does.
    brisal::Log::SetEchoToStderr(std::getenv("BRISAL_FUZZ_LOG") != nullptr);
    brisal::RegisterPlatformTypes();
    brisal::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brisal::Engine engine(brisal::EngineOptions{});
    brisal::Resources& resources = engine.resources();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!resources.AddFromBytes(kPath, bytes)) return 0;
    std::vector<std::string> kinds;
    if (const auto json = resources.LoadJson(kPath)) kinds = KindsToRead(*json);

    ReadAsTemplate(resources);
    ReadAsDataAssets(resources, bytes, kinds);
    for (const std::string& kind : kinds) ReadAsGameTable(engine, bytes, kind);
    if (resources.AddFromBytes(kPath, bytes))
        if (auto clip = resources.LoadJson(kPath)) brisal::ClipParser::Parse(*clip);
    brisal::AnimationLibrary::Clips(kPath);
    brisal::AnimationLibrary::Controller(kPath);
    return 0;
}
