#include "app/GameModule.h"

#include "platform/engine/Engine.h"
#include "ship/ShipTypes.h"

namespace brisal {

void RegisterGameTypes() {
    RegisterShipTypes();
}

void ConfigureGame(Engine&, const CommandLine&) {}

void GameEnteredBackground() {}

int FinishGame(Engine&, const CommandLine&) { return 0; }

}  // namespace brisal
