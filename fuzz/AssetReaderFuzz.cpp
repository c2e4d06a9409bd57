// Reads arbitrary bytes as a content file: as a template (its base merged, its objects built and
// their references resolved, without running any component), as every kind of data asset, as a
// sound clip and as animation clips. The shipped assets are there for bases and nested templates.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/audio/ClipParser.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/AnimationLibrary.h"

namespace {

constexpr const char* kPath = "Fuzz/Input";

// The record types the game loads as data assets.
constexpr const char* kAssetTypes[] = {
    "ShipDataList", "PlayerRankData", "WeaponImageData", "InGameVFXList", "PersistentPlayerData",
    "LevelSettings", "MaterialAsset", "AnimationClipSet", "AnimatorControllerDesc", "UiSprite",
};

void ReadAsTemplate(brisal::Resources& resources) {
    auto templ = resources.LoadTemplate(kPath);
    if (!templ) return;
    brisal::ReadContext ctx(std::string(kPath) + ".json");
    if (brisal::Object* root = brisal::BuildObjectTree(templ->root, ctx, nullptr)) brisal::ResolveObjectRefs(ctx, root);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    brisal::Log::SetEchoToStderr(false);
    brisal::RegisterPlatformTypes();
    brisal::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brisal::Engine engine(brisal::EngineOptions{});
    brisal::Resources& resources = engine.resources();
    if (!resources.AddFromBytes(kPath, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;

    ReadAsTemplate(resources);
    for (const char* name : kAssetTypes)
        if (const brisal::TypeInfo* info = brisal::TypeRegistry::Get().Find(name))
            resources.LoadAssetOfType(kPath, info->type);
    if (auto json = resources.LoadJson(kPath)) brisal::ClipParser::Parse(*json);
    brisal::AnimationLibrary::Clips(kPath);
    brisal::AnimationLibrary::Controller(kPath);
    return 0;
}
