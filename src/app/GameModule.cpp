#include "app/GameModule.h"

#include <cstdio>
#include <string>

#include "animals/AnimalsTypes.h"
#include "app/StateHash.h"
#include "bot/AutoplaySession.h"
#include "core/Bootstrap.h"
#include "core/CoreTypes.h"
#include "core/StartGame.h"
#include "data/DataTypes.h"
#include "enemies/EnemiesTypes.h"
#include "goals/GoalsTypes.h"
#include "hazards/HazardsTypes.h"
#include "level/LevelModule.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/SaveDataManager.h"
#include "pickups/PickupsTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/CollisionLayers.h"
#include "services/ServicesTypes.h"
#include "ship/ShipTypes.h"
#include "tutorial/TutorialTypes.h"
#include "weapons/WeaponsTypes.h"
#include "ui/ScreenTypes.h"

namespace brisal {

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterDataTypes();
    RegisterPersistenceTypes();
    RegisterGoalsTypes();
    RegisterServicesTypes();
    RegisterAnimalsTypes();
    RegisterTutorialTypes();
    RegisterShipTypes();
    RegisterWeaponsTypes();
    RegisterPickupsTypes();
    RegisterEnemiesTypes();
    RegisterHazardsTypes();
    RegisterScreenTypes();
    RegisterLevelTypes();
}

void InstallGameLayers(Engine& engine) { ApplyCollisionLayers(engine, "GameData/CollisionLayers"); }

namespace {

// A mistyped --level would otherwise fly an empty corridor: it is named and the game goes on as if
// no level had been asked for.
std::string KnownLevelOrNothing(const std::string& level) {
    if (level.empty() || StartGame::IsKnownLevel(level)) return level;
    Log::Error("Unknown level \"{}\" (no LevelGenerators/{}.json); starting as if no level was named", level,
               level);
    return {};
}

}  // namespace

void ConfigureGame(Engine& engine, const CommandLine& cl) {
    const std::string level = KnownLevelOrNothing(cl.level);
    // Without a level the bot flies the quick-start level, launched once the boot has run.
    if (cl.autoplay) InstallAutoplay(engine, level).SetTakeContinue(cl.autoplayContinue);
    if (cl.stateHash) InstallStateHash(engine);
    if (!level.empty()) Bootstrap::SetLaunchLevel(level);
}

void GameEnteredBackground() {
    // The app may never come back: what is in memory is written now.
    if (SaveDataManager* saves = SaveDataManager::Get()) saves->Save();
}

int FinishGame(Engine& engine, const CommandLine&) {
    if (const AutoplaySession* autoplay = engine.GetSystem<AutoplaySession>()) {
        const std::string summary = autoplay->Summary(engine);
        Log::Info("{}", summary);
        std::printf("%s\n", summary.c_str());
    }
    if (SaveDataManager* saves = SaveDataManager::Get(); saves && saves->m_bSaveRequested) saves->Save();
    return 0;
}

}  // namespace brisal
