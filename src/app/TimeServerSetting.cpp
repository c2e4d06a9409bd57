/*
 * Stores or forgets the world-time address as the flag asks, then configures the world clock from
 * the flag and the stored preference.
 */
#include "app/TimeServerSetting.h"

#include "app/CommandLine.h"
#include "platform/engine/Log.h"
#include "platform/services/WorldClock.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/StorageModule.h"

namespace brisal {

void ApplyTimeServerSetting(const CommandLine& cl, bool headless) {
    PreferenceStore& prefs = Prefs();
    if (cl.timeServer == "local") {
        prefs.DeleteKey(WorldClock::kAddressKey);
        Log::Info("World clock: the stored world-time service is forgotten; the device clock serves");
    } else if (!cl.timeServer.empty()) {
        prefs.SetString(WorldClock::kAddressKey, cl.timeServer);
    }
    // "local" becomes an empty flag, so the word is not passed on as an address; the preference is
    // read after the change above.
    const std::string flag = cl.timeServer == "local" ? std::string() : cl.timeServer;
    WorldClock::Configure(
        WorldClock::ChooseSettings(headless, flag, prefs.GetString(WorldClock::kAddressKey)));
}

}  // namespace brisal
