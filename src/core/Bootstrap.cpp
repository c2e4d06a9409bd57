/*
 * Brings up the long-lived services, then starts the first run's loading, opens the main menu and,
 * if a level was set, asks for its quick launch. A service comes from its own Initialise, from a
 * component added to one shared dependencies object, or from a template. The last two kinds are
 * guarded by a check for an existing instance, which lets the whole sequence run again without
 * duplicates. Queries between services are handed over as callbacks before the service that uses
 * them is set up.
 */
#include "core/Bootstrap.h"

#include "animals/AnimalManager.h"
#include "core/FrameTimeDisplay.h"
#include "core/FrontendMusic.h"
#include "core/QualityController.h"
#include "core/StartGame.h"
#include "data/GameDataManager.h"
#include "data/PlayerData.h"
#include "data/ShipData.h"
#include "goals/AchievementsManager.h"
#include "goals/ChallengesManager.h"
#include "goals/GameCenter.h"
#include "persistence/PlayerStats.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "services/AdvertisingManager.h"
#include "services/Analytics.h"
#include "services/AppServices.h"
#include "services/NotificationManager.h"
#include "services/SocialNetwork.h"
#include "shared/DateTime.h"
#include "shared/EngineStatics.h"
#include "shared/GameObjectManager.h"
#include "shared/SoundEffects.h"
#include "tutorial/TutorialManager.h"

namespace brisal {

// The services come first, so they exist before the main menu is asked for, and the quick launch
// comes last, after that request.
void Bootstrap::OnCreate() {
    Log::Info("Began boot sequence...");
    LoadSingletonDependencies();
    StartGame::PreemptiveLoadGamePrerequisites();
    Engine::Get().scenes().LoadScene("MainMenu", LoadSceneMode::Single);
    if (!launchLevel_.empty()) StartGame::QuickLaunchLevel(launchLevel_, "CommandLine");
}

void Bootstrap::SetLaunchLevel(const std::string& level) {
    // The level is static and outlives this component, so its clearing is registered with the
    // teardown along with the new value.
    EngineStatics::ResetAtTeardown(&launchLevel_, [] { launchLevel_.clear(); });
    launchLevel_ = level;
}

// The advert service's view of the saved game: a finished video's coins and its time are written
// together at once, so a reward granted is never lost to a kill.
AdLedger Bootstrap::AdvertLedger() {
    AdLedger ledger;
    ledger.tutorialsCompleted = [] { return TutorialManager::TutorialsCompleted(); };
    ledger.lastShownSeconds = [](const std::string& id) {
        const DateTime last = SaveDataManager::GetLastAdTime(id);
        // A time at or below DateTime's minimum is passed on as 0, so the advert service gets a
        // plain zero instead of the minimum's own value.
        return last.Seconds() <= DateTime::MinValue().Seconds() ? std::int64_t{0} : last.Seconds();
    };
    ledger.nowSeconds = [] { return DateTime::UtcNow().Seconds(); };
    ledger.recordFinished = [](const std::string& id, int coins) {
        // A video that pays nothing still has its time recorded; only the coins are skipped.
        if (coins > 0) SaveDataManager::AddCoins(coins, "AdReward");
        SaveDataManager::OnAdShown(id);
    };
    return ledger;
}

Object* Bootstrap::FindOrCreateDependencies() {
    // The lookup by name is what makes repeated calls share one object. It is marked to survive
    // scene loads because the service components live on it.
    if (Object* found = FindObject(kDependenciesName)) return found;
    Object* created = Engine::Get().CreateObject(kDependenciesName);
    DontDestroyOnLoad(created);
    return created;
}

void Bootstrap::LoadSingletonDependencies() {
    Log::Info("[Boot] Initialising SocialNetwork...");
    SocialNetwork::Initialise();
    Log::Info("[Boot] Initialising AppServices...");
    AppServices::Initialise();

    Object* dependencies = FindOrCreateDependencies();

    Log::Info("[Boot] Initialising GameDataManager...");
    if (!GameDataManager::Instanced()) InstanceTemplate("GameData/GameDataManager");

    if (!SaveDataManager::Initialised()) {
        Log::Info("[Boot] Initialising SaveDataManager...");
        dependencies->AddComponent<SaveDataManager>();
    }

    Log::Info("[Boot] Initialising PlayerData...");
    if (!PlayerData::Get()) InstanceTemplate("GameData/PlayerData");
    // Kept after both the save manager and the player data have been set up above.
    SaveDataManager::RestorePurchasedLevels();

    // Both callbacks are set on each call, even when GameCenter already exists, and before its
    // component is added. They read the save when invoked, so a later change of ship is picked up;
    // with no active ship the name is empty.
    GameCenter::SetHighscoreResender([] { SaveDataManager::ReportHighscores(); });
    GameCenter::SetShipNameQuery([] {
        const std::optional<ShipDataWrapper> ship = SaveDataManager::GetActiveShipData();
        return ship ? ship->m_xData().ShipName() : std::string();
    });
    if (!GameCenter::Initialised()) {
        Log::Info("[Boot] Initialising GameCenter...");
        dependencies->AddComponent<GameCenter>();
    }

    Log::Info("[Boot] Initialising GameObjectManager...");
    GameObjectManager::Initialise();
    Log::Info("[Boot] Initialising QualityController...");
    QualityController::Initialise();
    FrameTimeDisplay::Initialise();
    Log::Info("[Boot] Initialising AdvertisingManager...");
    // The ledger goes in before Initialise, so the service has its view of the save from the
    // start.
    AdvertisingManager::SetLedger(AdvertLedger());
    AdvertisingManager::Initialise();
    Log::Info("[Boot] Initialising AnimalManager...");
    AnimalManager::Initialise(dependencies);

    Log::Info("[Boot] Initialising ShipData...");
    if (!ShipData::instance()) InstanceTemplate("GameData/ShipData/ShipData");

    if (!PlayerStats::instance()) {
        Log::Info("[Boot] Initialising PlayerStats...");
        dependencies->AddComponent<PlayerStats>();
    }

    Log::Info("[Boot] Initialising Achievements...");
    if (!AchievementsManager::instance()) InstanceTemplate("GameData/AchievementsManager");

    Log::Info("[Boot] Initialising Challenges...");
    // The connection is made only along with a new instance. Outside this branch, a second call
    // would connect again and each completion would be reported twice.
    if (!ChallengesManager::instance()) {
        Object* made = InstanceTemplate("GameData/ChallengesManager");
        if (ChallengesManager* challenges = made ? made->GetComponent<ChallengesManager>() : nullptr) {
            // The challenges sit below the analytics, so the report of each completion is joined here.
            challenges->OnChallengeCompleted.Connect(
                [](const ChallengeData& challenge) { Analytics::OnChallengeComplete(challenge.id); });
            challenges->nextTrackingChallenges();
        }
    }

    Log::Info("[Boot] Initialising Tutorials...");
    if (!TutorialManager::Initialised()) InstanceTemplate("GameData/TutorialManager");

    // The pair's order matters, as both halves are ints: the number of animals first, the number
    // rescued second.
    NotificationManager::SetAnimalsQuery([] {
        return std::pair<int, int>{AnimalManager::NumAnimals(), AnimalManager::NumAnimalsRescued()};
    });
    if (!NotificationManager::Get()) dependencies->AddComponent<NotificationManager>();

    // The menus' music and the one-off sounds (every button's click among them), for every screen.
    if (!FrontendMusic::Get()) InstanceTemplate("GameData/FrontendMusic");
    SoundEffects::Initialise();

    Log::Info("[Boot] Finished dependencies...");
}

// The template is loaded here to prove it exists and to read its name, while the instance itself
// is made from the path. Callers must allow for null, as the boot carries on without that service.
Object* Bootstrap::InstanceTemplate(const std::string& path) {
    auto templ = Engine::Get().resources().LoadTemplate(path);
    if (!templ) {
        Log::Error("[Boot] The template \"{}\" could not be loaded; its service is missing", path);
        return nullptr;
    }
    Object* instance = Instantiate(path);
    if (!instance) return nullptr;
    const auto slash = path.rfind('/');
    const auto named = templ->root.find("name");
    const bool hasName = named != templ->root.end() && named->is_string();
    // Without a name in the template's root, the part after the last slash is used:
    // "GameData/ShipData/ShipData" gives "ShipData". A path with no slash is used whole.
    instance->SetName(hasName ? named->get<std::string>()
                              : path.substr(slash == std::string::npos ? 0 : slash + 1));
    // An instance that already has a parent is not marked itself.
    if (!instance->parent()) DontDestroyOnLoad(instance);
    return instance;
}

}  // namespace brisal
