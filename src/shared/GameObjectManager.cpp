#include "shared/GameObjectManager.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/ParticleSystem.h"
#include "shared/EngineStatics.h"
#include "shared/SoundSettings.h"

namespace brisal {
namespace {
// How often (in frames) entries of objects destroyed without a despawn are swept out.
constexpr long long kSweepInterval = 600;
}  // namespace

void GameObjectManager::Initialise() {
    if (FindObject(kObjectName)) return;
    Object* holder = Engine::Get().CreateObject(kObjectName);
    DontDestroyOnLoad(holder);
    _singleton = Ref<GameObjectManager>(holder->AddComponent<GameObjectManager>());
    RegisterReset();
}

Object* GameObjectManager::Spawn(const TemplateRef& templ, const Vec3& position, const Quat& rotation) {
    return Spawn(templ, position, rotation, nullptr);
}

Object* GameObjectManager::Spawn(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                                 Transform* parent) {
    RegisterReset();
    Object* instance = Pool().Spawn(templ, position, rotation, parent);
    if (!instance) return nullptr;
    // A reused instance is already there; a new one may find the entry of a dead one at its address.
    auto [it, added] = _pooledObjects.try_emplace(instance);
    if (added || it->second.Get() != instance) it->second = Ref<Object>(instance);
    ProcessAudioSources(instance);
    return instance;
}

void GameObjectManager::Despawn(Object* instance, float delay) {
    if (!instance) return;
    if (IsInPool(instance)) {
        Log::Warning("Tried to despawn an object that was already despawned: {}", instance->name());
        return;
    }
    if (!IsPooled(instance)) {
        Log::Warning("Tried to despawn an object that wasnt pooled: {}", instance->name());
        return;
    }
    if (delay > 0) {
        if (HasDelayedDespawn(instance)) {
            Log::Warning("Trying to delay despawn an object already in a delayed despawn: {}",
                         instance->name());
            return;
        }
        _delayedDespawnedObjects.push_back({delay, Ref<Object>(instance)});
        return;
    }
    // Zero, negative or not a number: at once, cancelling any waiting despawn.
    RemoveDelayed(instance);
    Pool().Despawn(instance);
}

bool GameObjectManager::TryDespawn(Object* instance, float delay) {
    if (!instance || IsInPool(instance)) return false;
    Despawn(instance, delay);
    return true;
}

void GameObjectManager::DespawnNextFrame(Object* instance, float delay) {
    GameObjectManager* manager = _singleton.Get();
    if (!manager || !instance) return;
    manager->StartRoutine("DelayDespawn", DelayDespawn(Ref<Object>(instance), delay));
}

Routine GameObjectManager::DelayDespawn(Ref<Object> instance, float delay) {
    co_await WaitNextFrame();
    if (Object* o = instance.Get()) Despawn(o, delay);
}

// Parked is the pool's own record: keeping a second set here cost a heap node on every despawn.
bool GameObjectManager::IsInPool(const Object* instance) {
    return instance && Contains(_pooledObjects, instance) && Pool().IsInPool(instance);
}

bool GameObjectManager::HasDelayedDespawn(const Object* instance) {
    return instance && std::any_of(_delayedDespawnedObjects.begin(), _delayedDespawnedObjects.end(),
                                   [instance](const DelayedDespawn& d) { return d._go.Get() == instance; });
}

int GameObjectManager::ParkedCount() {
    ObjectPool& pool = Pool();
    return static_cast<int>(std::count_if(
        _pooledObjects.begin(), _pooledObjects.end(),
        [&](const auto& entry) { return entry.second.Get() == entry.first && pool.IsInPool(entry.first); }));
}

void GameObjectManager::StartRecycledParticleSystems(Object* instance) {
    if (!instance) return;
    instance->ForEachComponentInChildren<ParticleSystem>(
        [](ParticleSystem& ps) {
            if (!ps.playOnAwake) return;
            // Clears what was left from the effect's last use before it plays again.
            ps.Simulate(0, true, true);
            ps.Play();
        },
        true);
}

namespace {
// Every live sound source in the tree, inactive parts included, without a list or a cast per
// component (this runs on every spawn). Matched by exact type: nothing derives from AudioSource.
void MuteAudioSources(Object& o, bool mute) {
    for (const auto& owned : o.components()) {
        Component& c = *owned;  // typeid of a plain reference: no call inside it
        if (typeid(c) == typeid(AudioSource) && !c.IsBeingDestroyed())
            static_cast<AudioSource&>(c).SetMute(mute);
    }
    for (Transform* t : o.transform().children()) MuteAudioSources(t->object(), mute);
}
}  // namespace

void GameObjectManager::ProcessAudioSources(Object* instance) {
    if (instance) MuteAudioSources(*instance, !SoundSettings::SoundEffectsEnabled());
}

Object* GameObjectManager::Instantiate(const TemplateRef& templ) {
    Object* o = brisal::Instantiate(templ);
    ProcessAudioSources(o);
    return o;
}

Object* GameObjectManager::Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                                       Transform* parent) {
    Object* o = brisal::Instantiate(templ, position, rotation, parent);
    ProcessAudioSources(o);
    return o;
}

void GameObjectManager::Destroy(Object* instance, float delay) {
    if (instance) brisal::Destroy(instance, delay);
}

void GameObjectManager::Prewarm(const std::vector<PoolPrewarm>& prewarm) {
    for (const PoolPrewarm& p : prewarm) {
        if (!p.templ.IsSet()) {
            Log::Warning("GameObjectManager: a prewarm entry names no template; skipped");
            continue;
        }
        Pool().Prewarm(p.templ.path(), p.count);
    }
}

void GameObjectManager::ReturnPooledUnder(const Object& root) {
    ObjectPool& pool = Pool();
    // Walked through the tree, not through the set: the set's order is the objects' addresses,
    // and the order of the despawns is the order the pool hands the instances out again.
    static std::vector<Transform*> pending;  // kept between calls: clipping a segment allocates nothing here
    static std::vector<Object*> found;
    pending.clear();
    found.clear();
    const auto& top = root.transform().children();
    pending.assign(top.rbegin(), top.rend());
    while (!pending.empty()) {
        Object& o = pending.back()->object();
        pending.pop_back();
        if (pool.IsSpawned(&o)) {
            // A handed-out pooled object takes what lies below it back with it.
            if (IsPooled(&o) && !o.IsBeingDestroyed()) found.push_back(&o);
            continue;
        }
        const auto& children = o.transform().children();
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    for (Object* o : found) Despawn(o, 0);
    found.clear();
}

void GameObjectManager::DestroyAllCaches() {
    Pool().DespawnAll();
    Pool().DestroyAll();  // every per-template pool and its holder, and the registry
    _delayedDespawnedObjects.clear();
    _pooledObjects.clear();
}

void GameObjectManager::OnUpdate() {
    // Backwards, so removals leave the records not yet visited where they are.
    const float dt = Time::deltaTime();
    for (size_t i = _delayedDespawnedObjects.size(); i-- > 0;) {
        if (i >= _delayedDespawnedObjects.size()) continue;  // an earlier despawn removed several
        DelayedDespawn& record = _delayedDespawnedObjects[i];
        Object* instance = record._go.Get();
        if (!instance) {
            // Destroyed without a despawn (its chunk went): nothing to park.
            _delayedDespawnedObjects.erase(_delayedDespawnedObjects.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        record._delay -= dt;
        if (record._delay <= 0) Despawn(instance, 0);
    }
    if (Time::frameCount() % kSweepInterval == 0) SweepDeadEntries();
}

bool GameObjectManager::Contains(const ObjectSet& set, const Object* instance) {
    auto it = set.find(instance);
    return it != set.end() && it->second.Get() == instance;
}

void GameObjectManager::RemoveDelayed(const Object* instance) {
    std::erase_if(_delayedDespawnedObjects,
                  [instance](const DelayedDespawn& d) { return d._go.Get() == instance; });
}

void GameObjectManager::SweepDeadEntries() {
    std::erase_if(_pooledObjects, [](const auto& entry) { return !entry.second; });
}

void GameObjectManager::RegisterReset() {
    static const char key = 0;
    EngineStatics::ResetAtTeardown(&key, [] {
        _singleton.Reset();
        _pooledObjects.clear();
        _delayedDespawnedObjects.clear();
    });
}

}  // namespace brisal
