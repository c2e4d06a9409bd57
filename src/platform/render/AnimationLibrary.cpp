#include "platform/render/AnimationLibrary.h"

#include <string>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {

struct Cache {
    Engine* engine = nullptr;  // the engine whose teardown clears this cache
    std::unordered_map<std::string, std::shared_ptr<const AnimationClipSet>> clips;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers;
};

Cache& Storage() {
    static Cache cache;
    return cache;
}

// The cache, emptied when a different engine than last time is running.
Cache& TheCache() {
    Cache& cache = Storage();
    Engine* current = Engine::Current();
    if (current && cache.engine != current) {
        cache.clips.clear();
        cache.controllers.clear();
        cache.engine = current;
        current->AtTeardown([] { AnimationLibrary::Clear(); });
    }
    return cache;
}

// The file's JSON when it parses as an object of the record type; errors go to ctx.
template <typename T>
bool ReadFile(std::string_view resourcePath, T& out, ReadContext& ctx) {
    const auto json = Engine::Get().resources().LoadJson(resourcePath);
    if (!json) return false;  // Resources logged the missing or malformed file
    if (!FindRegisteredType(typeid(T))) {
        ctx.Error("the animation types are not registered (RegisterEffectsTypes)");
        return false;
    }
    ReadRecord(*json, out, ctx);
    return ctx.errorCount() == 0;
}

}  // namespace

std::shared_ptr<const AnimationClipSet> AnimationLibrary::Clips(std::string_view resourcePath) {
    Cache& cache = TheCache();
    const std::string key(resourcePath);
    if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;
    auto set = std::make_shared<AnimationClipSet>();
    ReadContext ctx(key + ".json");
    bool ok = ReadFile(key, *set, ctx);
    if (ok) {
        set->Validate(ctx);
        ok = ctx.errorCount() == 0;
    }
    std::shared_ptr<const AnimationClipSet> result;
    if (ok) result = set;
    cache.clips[key] = result;
    return result;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view resourcePath) {
    Cache& cache = TheCache();
    const std::string key(resourcePath);
    if (auto it = cache.controllers.find(key); it != cache.controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> result;
    AnimatorControllerDesc desc;
    ReadContext ctx(key + ".json");
    if (ReadFile(key, desc, ctx)) {
        std::vector<std::shared_ptr<const AnimationClipSet>> sets;
        bool setsLoaded = true;
        for (const std::string& path : desc.clips) {
            sets.push_back(Clips(path));
            setsLoaded = setsLoaded && sets.back();
        }
        // A broken clip set was reported in its own file; the states' missing clips would only repeat it.
        if (setsLoaded) result = AnimatorController::Build(desc, std::move(sets), ctx);
    }
    cache.controllers[key] = result;
    return result;
}

void AnimationLibrary::Clear() {
    Cache& cache = Storage();
    cache.clips.clear();
    cache.controllers.clear();
    cache.engine = nullptr;
}

}  // namespace brisal
