#pragma once
// The engine's storage: the preference store and the record store of one data directory, reached
// by game code through Prefs() and Records().

#include <memory>
#include <string>

#include "platform/engine/EngineSystem.h"
#include "platform/storage/Storage.h"

namespace brisal {

class Engine;

class StorageModule : public EngineSystem {
public:
    explicit StorageModule(const std::string& dataDir) : storage_(dataDir) {}
    Storage& storage() { return storage_; }

private:
    Storage storage_;
};

StorageModule& InstallStorage(Engine& engine, const std::string& dataDir);
PreferenceStore& Prefs();
ObjectStore& Records();
const std::string& DataDirectory();
// False while storage is installed but this session's progress cannot be saved.
bool ProgressCanBeSaved();

}  // namespace brisal
