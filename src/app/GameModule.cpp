#include "app/GameModule.h"

#include <cstdio>
#include <string>

#include "animals/AnimalsTypes.h"
#include "app/StateHash.h"
#include "bot/AutoplaySession.h"
#include "bot/FireDrill.h"
#include "core/Bootstrap.h"
#include "core/CoreTypes.h"
#include "core/FrameTimeDisplay.h"
#include "core/QualityController.h"
#include "data/DataTypes.h"
#include "enemies/EnemiesTypes.h"
#include "goals/GameCenter.h"
#include "goals/GoalsTypes.h"
#include "goals/LocalGamesService.h"
#include "hazards/HazardsTypes.h"
#include "level/LevelModule.h"
#include "persistence/LifetimeRecords.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/SaveDataManager.h"
#include "pickups/PickupsTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/storage/StorageModule.h"
#include "rewards/RewardsTypes.h"
#include "services/AdvertisingManager.h"
#include "services/AnalyticsSetup.h"
#include "services/NotificationManager.h"
#include "services/ServicesTypes.h"
#include "ship/ShipTypes.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialTypes.h"
#include "ui/GamesServiceUI.h"
#include "ui/RewardVideoUI.h"
#include "ui/ScreenTypes.h"
#include "weapons/WeaponsTypes.h"

namespace brisal {
namespace {

// A line for whoever ran the game, in the log too.
void PrintLine(const std::string& line) {
    Log::Info("{}", line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The video service behind the adverts and the analytics store (and uploader) for this launch.
void ConfigureServices(Engine& engine, const CommandLine& cl) {
    if (cl.ads.empty() || cl.ads == "local")
        AdvertisingManager::SetDefaultService(std::make_shared<LocalVideoAdService>());
    if (cl.ads == "fail") AdvertisingManager::SetDefaultService(std::make_shared<FailingVideoService>());
    StorageModule* storage = engine.GetSystem<StorageModule>();
    if (!storage) return;
    const std::string& dataDir = storage->storage().DataDirectory();
    InstallAnalytics(engine, dataDir, cl.analyticsUrl);
    GameCenter::SetDefaultService(std::make_shared<LocalGamesService>(dataDir + "/" + kGamesServiceFile,
                                                                      LocalGamesService::LoadDescriptions()));
    GamesServiceUI::Install();
    NotificationManager::SetService(std::make_shared<DesktopNotifications>(dataDir));
}

}  // namespace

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
    RegisterRewardsTypes();
    RegisterScreenTypes();
    RegisterLevelTypes();
}

void InstallGameLayers(Engine& engine) {
    ApplyCollisionLayers(engine, "GameData/CollisionLayers");
}

void ConfigureGame(Engine& engine, const CommandLine& cl) {
    // The launch has checked that a level asked for exists. Without a level the bot flies the
    // quick-start level, launched once the boot has run.
    if (cl.autoplay) {
        AutoplaySession& autoplay = InstallAutoplay(engine, cl.level);
        autoplay.SetTakeContinue(cl.autoplayContinue);
        // The autopilot watches the videos only when asked to with --ads local.
        autoplay.SetWatchVideos(cl.ads == "local");
        if (cl.autoplayLoop) autoplay.SetLoopRuns(*cl.autoplayLoop, PrintLine);
    }
    if (cl.skipTutorial) TutorialManager::SkipTutorialsAtStart(true);
    if (cl.fireDrill) InstallFireDrill(engine);
    if (cl.stateHash) InstallStateHash(engine);
    if (!cl.level.empty()) Bootstrap::SetLaunchLevel(cl.level);
    ConfigureServices(engine, cl);
    if (cl.quality) QualityController::PinPresetForLaunch(*cl.quality);
    if (cl.showFps) FrameTimeDisplay::ShowForLaunch();
}

void GameEnteredBackground() {
    // The app may never come back: what is in memory is written now.
    if (SaveDataManager* saves = SaveDataManager::Get()) saves->Save();
    StoreLifetimeRecords();
}

int FinishGame(Engine& engine, const CommandLine&) {
    if (const AutoplaySession* autoplay = engine.GetSystem<AutoplaySession>()) {
        // A loop reported each finished run as it ended; a run cut short is reported here.
        if (!autoplay->looping() || !autoplay->runOver()) PrintLine(autoplay->Summary(engine));
        if (autoplay->looping()) PrintLine(autoplay->LoopSummary());
    }
    if (SaveDataManager* saves = SaveDataManager::Get(); saves && saves->m_bSaveRequested) saves->Save();
    StoreLifetimeRecords();
    return 0;
}

}  // namespace brisal
