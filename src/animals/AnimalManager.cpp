/*
 * Keeps the animal catalogue by id and decides which species fill the chambers of a level. A draw
 * picks up to two species and starts a routine that loads their templates. It stands until another
 * level is asked for or the level scene has been unloaded, and both prewarming and the spawners
 * read that same draw. The static queries go through the single instance and fall back to a
 * placeholder, zero or no action without one. CacheResourcesForLevel has to run before anything
 * that uses the drawn species.
 */
#include "animals/AnimalManager.h"

#include <algorithm>
#include <cmath>

#include "data/PlayerData.h"
#include "goals/ChallengeWorld.h"
#include "persistence/SaveDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "shared/GameObjectManager.h"
#include "shared/SingleInstance.h"

namespace brisal {
namespace {
// The level scene: leaving it ends the run its animals were drawn for.
constexpr const char* kLevelScene = "Main";
}  // namespace

AnimalManager* AnimalManager::Get() {
    return SingleInstance<AnimalManager>::Get();
}

void AnimalManager::Initialise(Object* dependencies) {
    if (Get()) return;
    if (!dependencies) {
        Log::Error("AnimalManager: no dependencies object to live on");
        return;
    }
    dependencies->AddComponent<AnimalManager>();
}

namespace {

// Whether the kind a rescue counter names ("ch27" bears ... "ch31" elephants) lives in the level
// about to be flown, which the player owns (it cannot be flown otherwise).
bool KindLivesInNextLevel(int counter) {
    static constexpr AnimalType kKinds[] = {AnimalType::Bear, AnimalType::Camel, AnimalType::Cow,
                                            AnimalType::Dog, AnimalType::Elephant};
    const AnimalManager* self = AnimalManager::Get();
    const PlayerData* player = PlayerData::Get();
    // The range test must come before the lookup, because the counter minus 27 is the array index:
    // 29 gives index 2, Cow, while 32 would read past the end.
    if (counter < 27 || counter > 31 || !self || !self->_animalData || !player) return false;
    const std::string& level = player->activeLevel.generatorName;
    for (const AnimalRuntimeDatum& a : self->_animalData->AnimalDataFromType(kKinds[counter - 27]))
        if (std::find(a._levelsFoundIn.begin(), a._levelsFoundIn.end(), level) != a._levelsFoundIn.end())
            return true;
    return false;
}

}  // namespace

void AnimalManager::OnCreate() {
    // An instance that cannot claim the single place stops here, so it neither loads a catalogue
    // nor replaces the rescue test, and its slot number stays 0.
    if (!SingleInstance<AnimalManager>::Claim(*this)) return;
    LoadCatalogue();
    ChallengeWorld::SetRescueTest(KindLivesInNextLevel);
    // Unloading only marks the draw as used. The drawn species stay readable until the next
    // CacheResourcesForLevel, which then draws again even for the same level.
    _sceneUnloadedSlot = Engine::Get().scenes().sceneUnloaded.Connect([this](Scene& scene) {
        if (scene.name() == kLevelScene) _drawFlown = true;
    });
}

void AnimalManager::OnDestroy() {
    // Zero means OnCreate returned before connecting. The handler captures this, so the connection
    // must not outlive the manager.
    if (_sceneUnloadedSlot) Engine::Get().scenes().sceneUnloaded.Disconnect(_sceneUnloadedSlot);
}

void AnimalManager::LoadCatalogue() {
    _animalData = Engine::Get().resources().LoadAsset<AnimalRuntimeData>(AnimalRuntimeData::kResourcePath);
    if (!_animalData) {
        Log::Error("AnimalManager: no animal catalogue at {}; every chamber stays empty",
                   AnimalRuntimeData::kResourcePath);
        // An empty catalogue takes the place of the missing one, so Draw can follow the pointer
        // without a null test.
        _animalData = std::make_shared<AnimalRuntimeData>();
        return;
    }
    for (const AnimalRuntimeDatum& a : _animalData->_animals) {
        if (a._id.empty()) {
            Log::Warning("AnimalManager: a catalogue entry without an id is left out");
            continue;
        }
        // emplace leaves an existing key alone, which is how the first of two entries wins. Only
        // this map is filtered; Draw reads _animalData instead.
        if (!_animals.emplace(a._id, a).second)
            Log::Warning("AnimalManager: animal id {} is listed twice; the first is kept", a._id);
    }
}

AnimalRuntimeDatum AnimalManager::GetAnimalFromID(const std::string& id) {
    if (AnimalManager* m = Get()) {
        if (auto it = m->_animals.find(id); it != m->_animals.end()) return it->second;
    }
    Log::Error("Unknown animal id: {}", id);
    return AnimalRuntimeData::Placeholder();
}

int AnimalManager::NumAnimals() {
    const AnimalManager* m = Get();
    return m ? static_cast<int>(m->_animals.size()) : 0;
}

int AnimalManager::NumAnimalsRescued() {
    const AnimalManager* m = Get();
    if (!m) return 0;
    int n = 0;
    // Walks the catalogue rather than the save, so a rescued id the catalogue lacks is not counted
    // and the result cannot exceed NumAnimals.
    for (const auto& [id, entry] : m->_animals) n += SaveDataManager::GetAnimalRescued(id) ? 1 : 0;
    return n;
}

void AnimalManager::CacheResourcesForLevel(const std::string& levelID) {
    AnimalManager* m = Get();
    if (!m) {
        Log::Warning("AnimalManager: no manager to choose the animals of {}", levelID);
        return;
    }
    if (levelID == m->_cachedLevel && !m->_drawFlown) {
        Log::Info("Animals of {} already chosen; keeping them", levelID);
        return;
    }
    m->Draw(levelID);
}

void AnimalManager::Draw(const std::string& levelID) {
    const std::vector<AnimalRuntimeDatum> candidates = _animalData->AnimalDataFromLevel(levelID);
    const int n = std::min(kMaxLevelAnimals, static_cast<int>(candidates.size()));
    _levelAnimals.clear();
    std::vector<std::string> paths;
    // Independent draws: both slots may hold the same species.
    for (int i = 0; i < n; ++i) {
        _levelAnimals.push_back(
            candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))]);
        paths.push_back(_levelAnimals.back()._templatePath);
    }
    // Recorded even when there were no candidates, so asking again for that level keeps the empty
    // draw.
    _cachedLevel = levelID;
    _drawFlown = false;
    _levelTemplates.clear();
    // The earlier load is stopped before the new one starts; left running, it could append
    // templates of the previous draw to the list just cleared.
    StopRoutine("LoadAnimalResourcesAsync");
    StartRoutine("LoadAnimalResourcesAsync", LoadAnimalResourcesAsync(std::move(paths)));
}

// The paths are taken by value because the coroutine must own them across its suspensions, when
// Draw has already returned. They load one after another, and a failed one is passed over.
Routine AnimalManager::LoadAnimalResourcesAsync(std::vector<std::string> paths) {
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        std::shared_ptr<ResourceRequest> request = Engine::Get().resources().LoadTemplateAsync(path);
        co_await request;
        if (request->Succeeded())
            _levelTemplates.push_back(request->GetTemplate());
        else
            Log::Warning("AnimalManager: the animal template {} could not be loaded", path);
    }
}

void AnimalManager::PrewarmLevelAnimals(int count) {
    const AnimalManager* m = Get();
    if (!m || count <= 0) return;
    std::vector<PoolPrewarm> prewarm;
    for (const AnimalRuntimeDatum& a : m->_levelAnimals) {
        if (a._templatePath.empty()) continue;
        // The draw may hold one species twice, so models are compared by path and each gets a
        // single request of count instances.
        const bool listed = std::any_of(prewarm.begin(), prewarm.end(), [&](const PoolPrewarm& p) {
            return p.templ.path() == a._templatePath;
        });
        if (!listed) prewarm.push_back({TemplateRef(a._templatePath), count});
    }
    GameObjectManager::Prewarm(prewarm);
}

AnimalRuntimeDatum AnimalManager::GetRandomAnimalForLevel() {
    const AnimalManager* m = Get();
    if (!m) {
        Log::Warning("AnimalManager: no manager to hand out the level's animals");
        return AnimalRuntimeData::Placeholder();
    }
    if (m->_levelAnimals.empty()) {
        Log::Error("No Level animals!");
        return AnimalRuntimeData::Placeholder();
    }
    // Whole seconds choose the slot: with two species, second 7 gives slot 1 and second 8 gives
    // slot 0. Adding n before the second remainder keeps the index in range even for a negative
    // time.
    const auto s = static_cast<long long>(std::floor(Time::unscaledTime()));
    const auto n = static_cast<long long>(m->_levelAnimals.size());
    return m->_levelAnimals[static_cast<size_t>(((s % n) + n) % n)];
}

}  // namespace brisal
