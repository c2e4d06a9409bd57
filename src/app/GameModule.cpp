#include "app/GameModule.h"

#include <cstdio>
#include <string>

#include "bot/AutoplaySession.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "ship/ShipTypes.h"

namespace brisal {

void RegisterGameTypes() {
    RegisterShipTypes();
}

void ConfigureGame(Engine& engine, const CommandLine& cl) {
    // Without --level the bot flies the quick-start level, launched once the boot has run.
    if (cl.autoplay) InstallAutoplay(engine, cl.level);
}

void GameEnteredBackground() {}

int FinishGame(Engine& engine, const CommandLine&) {
    if (const AutoplaySession* autoplay = engine.GetSystem<AutoplaySession>()) {
        const std::string summary = autoplay->Summary(engine);
        Log::Info("{}", summary);
        std::printf("%s\n", summary.c_str());
    }
    return 0;
}

}  // namespace brisal
