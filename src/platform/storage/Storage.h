#pragma once
// Everything the game saves, for one data directory: the preference store (prefs.sqlite) and the
// saved records (records/, or inside the preference store). The engine holds one Storage; tests
// make one per temporary folder.
//
// Layout of a data directory:
//   prefs.sqlite            preferences, and records written to StoreTarget::Preferences
//   records/<key>.json      records written to StoreTarget::File; <key>.json.bak is the backup
//   *.bad-<time>            damaged bytes set aside for inspection; never read back

#include <string>

#include "platform/storage/BrowserStorage.h"
#include "platform/storage/ObjectStore.h"
#include "platform/storage/PreferenceStore.h"

namespace brisal {

class Storage {
public:
    // Creates dataDir if it is missing. If it cannot be created the error is logged, preferences
    // live in memory for the session and file records fail to write (each failure logged).
    explicit Storage(const std::string& dataDir);

    PreferenceStore& Preferences() { return preferences_; }
    ObjectStore& Objects() { return objects_; }
    const std::string& DataDirectory() const { return dataDir_; }
    // False when the data directory could not be created or is not a folder.
    bool DirectoryUsable() const { return directoryUsable_; }
    // False when nothing played this session will reach the disk (the folder cannot be used, or
    // the store on it cannot be written): the game says so to the player once.
    bool ProgressSaved() const {
        return directoryUsable_ && preferences_.IsPersistent() && !preferences_.WritesFailing() &&
               !BrowserStorageRefused();
    }

private:
    static bool PrepareDirectory(const std::string& dataDir);

    std::string dataDir_;
    bool directoryUsable_;
    PreferenceStore preferences_;
    ObjectStore objects_;
};

// The platform's per-user data directory for the game. On Linux <data home>/brisal/brisal, the data
// home by the XDG rules (UserFolders.h: $XDG_DATA_HOME when absolute, else ~/.local/share);
// in a page the browser's persistent storage (BrowserStorage.h); elsewhere SDL's preference path;
// the current folder when neither is known.
std::string DefaultDataDirectory();
// The per-user folder for what the game can rebuild (compiled shaders): <cache home>/brisal, the
// cache home by the same rules ($XDG_CACHE_HOME, else ~/.cache). Empty where the platform has no
// such folder: the caller then keeps its cache in the data directory.
std::string DefaultCacheDirectory();

}  // namespace brisal
