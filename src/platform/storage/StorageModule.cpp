/*
 * Gives game code the engine's one store through free functions; Prefs(), Records() and
 * DataDirectory() go through Module(), which installs a scratch store when there is none.
 */
#include "platform/storage/StorageModule.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace brisal {
namespace {
StorageModule& Module() {
    StorageModule* m = Engine::Get().GetSystem<StorageModule>();
    if (!m) {
        // Without an installed store (a unit test that needs none) saves go to a scratch folder.
        Log::Warning("Storage: used before it was installed; using a temporary data directory");
        return InstallStorage(Engine::Get(), "/tmp/brisal-scratch-data");
    }
    return *m;
}
}  // namespace

StorageModule& InstallStorage(Engine& engine, const std::string& dataDir) {
    // The first install wins and a later dataDir is ignored, so the real folder must be installed
    // before anything calls Prefs() or Records().
    if (StorageModule* existing = engine.GetSystem<StorageModule>()) return *existing;
    return *engine.AddSystem(std::make_unique<StorageModule>(dataDir));
}

PreferenceStore& Prefs() {
    return Module().storage().Preferences();
}
ObjectStore& Records() {
    return Module().storage().Objects();
}
const std::string& DataDirectory() {
    return Module().storage().DataDirectory();
}

bool ProgressCanBeSaved() {
    Engine* engine = Engine::Current();
    StorageModule* m = engine ? engine->GetSystem<StorageModule>() : nullptr;
    // Having no engine or no module counts as savable, and asking installs nothing.
    return !m || m->storage().ProgressSaved();
}

}  // namespace brisal
