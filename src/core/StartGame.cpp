/*
 * Chooses the level to fly, loads its data ahead and starts the run.
 * PreemptiveLoadGamePrerequisites picks a level from the save and fills the resource cache in a
 * routine; QuickLaunchLevel later writes the level into the player data and loads the level scene.
 * The component's OnCreate reads the level back from there and instantiates its generator. The
 * active level therefore has to be written before the scene loads.
 */
#include "core/StartGame.h"

#include <algorithm>
#include <cctype>

#include "animals/AnimalManager.h"
#include "core/Bootstrap.h"
#include "data/InGameVFXList.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "data/WeaponImageData.h"
#include "goals/ChallengesManager.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"
#include "services/Analytics.h"
#include "shared/EngineStatics.h"
#include "shared/GameObjectManager.h"
#include "shared/PlainName.h"
#include "ship/Player.h"
#include "tutorial/TutorialManager.h"
#include "weapons/Guns.h"

namespace brisal {
namespace {

std::shared_ptr<ResourceRequest> LoadInBackground(const std::string& path) {
    return Engine::Get().resources().LoadTemplateAsync(path);
}

}  // namespace

bool StartGame::IsKnownLevel(const std::string& levelID) {
    // The plain-name test comes first, so no other text is joined to the resource path.
    return IsPlainName(levelID) && Engine::Get().resources().Exists("LevelGenerators/" + levelID);
}

std::string StartGame::KnownLevelOrDefault(const std::string& levelID, const char* from) {
    if (IsKnownLevel(levelID)) return levelID;
    // The id is cut to 64 characters, so a damaged save cannot flood the log.
    Log::Warning("{}: no level \"{}\" (no LevelGenerators/{}.json); flying \"{}\" instead", from,
                 levelID.substr(0, 64), levelID.substr(0, 64), kDefaultLevel);
    return kDefaultLevel;
}

// Clears the id and the request together, since TransitionToLevel treats the request as belonging
// to that id.
void StartGame::ResetStaticsAtTeardown() {
    EngineStatics::ResetAtTeardown(&_quickLaunchLevelID, [] {
        _quickLaunchLevelID.clear();
        _generatorTemplateAsync.reset();
    });
}

// Gives the component that the loading routines run on. Both callers call
// LoadSingletonDependencies before asking for it, and on null they start nothing.
Component* StartGame::RoutineHost() {
    ShipData* host = ShipData::instance();
    if (!host) Log::Error("StartGame: the ship-record service is missing; nothing can be loaded ahead");
    return host;
}

void StartGame::PreemptiveLoadGamePrerequisites() {
    Bootstrap::LoadSingletonDependencies();
    if (Component* host = RoutineHost()) host->StartRoutine("LoadAssetsAsync", LoadAssetsAsync());
}

// Each load only fills the resource cache, so the later loads of the same paths return at once.
Routine StartGame::LoadAssetsAsync() {
    ResetStaticsAtTeardown();
    // A saved level that is gone (removed, renamed, a hand-edited save) would fly an empty corridor.
    const std::string last = SaveDataManager::LastPlayedLevelID();
    // Set before the first wait, so a launch while the assets are still loading already finds it.
    _quickLaunchLevelID = last.empty() ? kDefaultLevel : KnownLevelOrDefault(last, "The last level played");
    Resources& resources = Engine::Get().resources();

    Log::Info("Pre-emptively loading weapon image data");
    co_await LoadInBackground("GameData/WeaponImageData");
    resources.LoadAsset<WeaponImageData>("GameData/WeaponImageData");

    Log::Info("Pre-emptively loading VFX");
    co_await LoadInBackground("GameData/InGameVFXList");
    resources.LoadAsset<InGameVFXList>("GameData/InGameVFXList");

    Log::Info("Pre-emptively loading Pickup data");
    co_await LoadInBackground("GameData/PickupData");

    const std::string level = _quickLaunchLevelID;
    Log::Info("Pre-emptively loading level: {}", level);
    auto generator = LoadInBackground("LevelGenerators/" + level);
    // Shared before the wait so that TransitionToLevel can wait on the same request. The local
    // copy keeps the request alive here if that routine resets the shared one meanwhile.
    _generatorTemplateAsync = generator;
    co_await generator;

    Log::Info("Pre-emptively loading bullets...");
    co_await LoadBulletResourcesAsync();
}

Routine StartGame::LoadBulletResourcesAsync() {
    for (const std::string& name : Guns::GetBulletResourceNames()) {
        co_await LoadInBackground(Guns::BulletTemplatePath(name));
        Log::Info("Finished loading: {}", name);
    }
}

void StartGame::EnterGame(const std::string& from, const std::string& reason) {
    Engine::Get().scenes().LoadScene("Main", LoadSceneMode::Single);
    Analytics::OnEnteredScreen("InGame", from, reason);
    SaveDataManager::IncrementGamesPlayed();
}

void StartGame::QuickLaunchLevel(const std::string& levelID, const std::string& from) {
    // An empty id means the level chosen by the pre-load, and if that is empty too, the default. A
    // given id is not checked here; OnCreate checks it before instantiating the generator.
    std::string level = levelID.empty() ? _quickLaunchLevelID : levelID;
    // Erased since the pre-load: the level pre-loaded from the old save is not flown.
    if (levelID.empty() && SaveDataManager::Initialised() && SaveDataManager::LastPlayedLevelID().empty())
        level = kDefaultLevel;
    if (level.empty()) level = kDefaultLevel;
    Bootstrap::LoadSingletonDependencies();
    if (Component* host = RoutineHost())
        host->StartRoutine("TransitionToLevel", TransitionToLevel(level, from));
}

// Takes its strings by value because the routine goes on after QuickLaunchLevel has returned, when
// a reference to that caller's local string would dangle.
Routine StartGame::TransitionToLevel(std::string generatorName, std::string from) {
    LevelSettings settings;
    settings.generatorName = generatorName;
    co_await WaitEndOfFrame();
    if (PlayerData* player = PlayerData::Get())
        player->activeLevel = settings;
    else
        Log::Error("StartGame: no player data to hold the level \"{}\"", generatorName);

    // Waits only if the launch is for the level being pre-loaded. For another level, or when the
    // pre-load has not got as far as the generator, it goes straight on and leaves the loading to
    // Instantiate in OnCreate.
    if (generatorName == _quickLaunchLevelID && _generatorTemplateAsync) {
        while (!_generatorTemplateAsync->IsDone()) co_await WaitNextFrame();
        Log::Info("Pre-loaded level template ready: {}", generatorName);
        _generatorTemplateAsync.reset();
    }

    // The menu camera's fly-through has no place in a run.
    if (Object* camera = FindWithTag("MainCamera"))
        for (const auto& c : camera->components())
            if (c->typeInfo() && c->typeInfo()->name == "FollowCameraDummy") Destroy(c.get());

    EnterGame(from, "QuickStart");
}

// Whichever way the run is left (the hangar, a restart, the main menu), nothing pooled in it may
// turn up in the next scene: the old run's bullets, effects and coins, parked or still out.
void StartGame::EmptyThePoolWhenTheLevelIsLeft() {
    // One subscription serves every run: a non-zero id is taken as connected, and teardown zeroes
    // it so that the next engine gets its own.
    if (_levelExitSubscription) return;
    _levelExitSubscription = Engine::Get().scenes().sceneUnloaded.Connect([](Scene& scene) {
        if (scene.name() != kLevelScene) return;
        Log::Info("Left the level: the pool is emptied");
        GameObjectManager::DestroyAllCaches();
    });
    EngineStatics::ResetAtTeardown(&_levelExitSubscription, [] { _levelExitSubscription = 0; });
}

void StartGame::OnCreate() {
    EmptyThePoolWhenTheLevelIsLeft();
    PlayerData* player = PlayerData::Get();
    std::string level = player ? player->activeLevel.generatorName : std::string();
    if (level.empty()) {
        Log::Warning("StartGame: no active level is set; flying \"{}\"", kDefaultLevel);
        level = kDefaultLevel;
    }
    // Without its generator the level scene would have no ship and no way out.
    level = KnownLevelOrDefault(level, "StartGame");
    Log::Info("Loading Level: {}", level);
    Instantiate("LevelGenerators/" + level, Vec3(0), Quat(1, 0, 0, 0));

    // The id saved is the one flown, after any switch to the default. Runs before the tutorials
    // are completed, and runs of generator_7, leave the stored level alone, so the next pre-load
    // still picks the earlier one.
    if (TutorialManager::TutorialsCompleted() && level != "generator_7")
        SaveDataManager::SetLastPlayedLevelID(level);
    AnimalManager::CacheResourcesForLevel(level);
    if (ChallengesManager* challenges = ChallengesManager::instance()) challenges->nextTrackingChallenges();
    Analytics::OnGameStart(level, player ? player->data.currentRank : 0,
                           ChallengesManager::GetActiveChallengesStatus());
}

}  // namespace brisal
