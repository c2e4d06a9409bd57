#include "platform/pool/ObjectPool.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace brisal {

ObjectPool::ObjectPool() {
    entries_.reserve(256);
}

ObjectPool::~ObjectPool() = default;

Object* ObjectPool::Root() {
    if (Object* r = root_.Get()) return r;
    Object* r = Engine::Get().CreateObject("ObjectPool");
    Engine::Get().DontDestroyOnLoad(r);
    root_ = Ref<Object>(r);
    return r;
}

TemplatePool& ObjectPool::PoolFor(std::string_view path) {
    auto it = pools_.find(path);
    if (it == pools_.end()) {
        Object* holder = Engine::Get().CreateObject("Pool " + std::string(path), &Root()->transform());
        it = pools_.emplace(std::string(path), std::make_unique<TemplatePool>(std::string(path), holder))
                 .first;
    }
    TemplatePool& pool = *it->second;
    EnsureHolder(pool);
    return pool;
}

// The holder goes with its scene's objects if the pool's root was destroyed: it is made again.
void ObjectPool::EnsureHolder(TemplatePool& pool) {
    if (!pool.holder())
        pool.holder_ = Ref<Object>(Engine::Get().CreateObject("Pool " + pool.path(), &Root()->transform()));
}

TemplatePool* ObjectPool::FindPool(std::string_view path) const {
    auto it = pools_.find(path);
    return it == pools_.end() ? nullptr : it->second.get();
}

ObjectPool::Entry* ObjectPool::Find(const Object* instance) {
    auto it = entries_.find(instance);
    return it != entries_.end() && it->second.ref.Get() == instance ? &it->second : nullptr;
}

const ObjectPool::Entry* ObjectPool::Find(const Object* instance) const {
    auto it = entries_.find(instance);
    return it != entries_.end() && it->second.ref.Get() == instance ? &it->second : nullptr;
}

bool ObjectPool::IsSpawned(const Object* instance) const {
    const Entry* e = Find(instance);
    return e && !e->parked;
}

bool ObjectPool::IsInPool(const Object* instance) const {
    const Entry* e = Find(instance);
    return e && e->parked;
}

Object* ObjectPool::Spawn(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                          Transform* parent) {
    if (!templ.IsSet()) {
        Log::Error("ObjectPool: Spawn without a template; nothing made");
        return nullptr;
    }
    return Spawn(std::string_view(templ.path()), position, rotation, parent);
}

Object* ObjectPool::Spawn(std::string_view path, const Vec3& position, const Quat& rotation,
                          Transform* parent) {
    if (!IsFinite(position)) {
        Log::Error("ObjectPool: Spawn of \"{}\" at a position that is not a number; nothing made", path);
        return nullptr;
    }
    return Spawn(PoolFor(path), position, rotation, parent);
}
Object* ObjectPool::Spawn(TemplatePool& pool, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!IsFinite(position)) {
        Log::Error("ObjectPool: Spawn of \"{}\" at a position that is not a number; nothing made", pool.path());
        return nullptr;
    }
    if (!MayInstantiateUnder(pool.path(), parent)) return nullptr;
    Entry* e = nullptr;
    Object* o = Reuse(pool, e);
    if (!o) {
        if (pool.prewarmed_ > 0 && !pool.outgrowLogged_) {
            pool.outgrowLogged_ = true;
            Log::Info("ObjectPool: \"{}\" outgrew its {} prewarmed instances; making more as they are needed",
                      pool.path(), pool.prewarmed_);
        }
        return Make(pool, position, rotation, parent);
    }
    Place(*o, position, rotation, parent);
    MarkSpawned(*e, o);
    o->SetActive(true);
    return o;
}

// The most recently parked instance that still exists, and its entry.
Object* ObjectPool::Reuse(TemplatePool& pool, Entry*& entry) {
    while (!pool.parked_.empty()) {
        Object* o = pool.parked_.back();
        pool.parked_.pop_back();
        entry = Find(o);
        if (entry && !o->IsBeingDestroyed()) return o;
        auto it = entries_.find(o);
        if (it != entries_.end() && !it->second.ref.Get()) entries_.erase(it);
    }
    return nullptr;
}

Object* ObjectPool::Make(TemplatePool& pool, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!pool.loaded_) pool.loaded_ = Engine::Get().resources().LoadTemplate(pool.path());
    Object* o = pool.loaded_ ? Instantiate(*pool.loaded_, &position, &rotation, parent) : nullptr;
    if (!o) {
        Log::Error("ObjectPool: template \"{}\" could not be instantiated; nothing spawned", pool.path());
        return nullptr;
    }
    ++pool.made_;
    // An entry left by a destroyed instance at the same address is dropped first.
    if (auto it = entries_.find(o); it != entries_.end()) {
        if (!it->second.parked) RemoveFromSpawned(it->second);
        std::erase(it->second.pool->parked_, o);
        entries_.erase(it);
    }
    Entry& e = entries_[o];
    e.ref = Ref<Object>(o);
    e.pool = &pool;
    MarkSpawned(e, o);
    o->SetActive(true);
    return o;
}

void ObjectPool::Place(Object& o, const Vec3& position, const Quat& rotation, Transform* parent) {
    o.transform().SetParent(parent, false);
    if (!parent) o.SetSceneInternal(Engine::Get().scenes().DefaultSceneForNewObjects());
    o.transform().SetPositionAndRotation(position, rotation);
}

void ObjectPool::MarkSpawned(Entry& e, Object* o) {
    if (e.pool->spawned_.size() >= e.pool->sweepAt_) ForgetDestroyedSpawns(*e.pool);
    e.parked = false;
    e.slot = e.pool->spawned_.size();
    e.pool->spawned_.push_back(o);
}

void ObjectPool::RemoveFromSpawned(Entry& e) {
    auto& list = e.pool->spawned_;
    if (e.slot >= list.size()) return;
    Object* moved = list.back();
    list[e.slot] = moved;
    list.pop_back();
    if (auto it = entries_.find(moved); it != entries_.end() && e.slot < list.size())
        it->second.slot = e.slot;
}

// Instances destroyed while handed out (with the chunk they were spawned under, say) would otherwise
// stay listed until the next DespawnAll, growing the list with every one. Sweeping whenever the list
// has doubled keeps the cost at a constant per spawn.
void ObjectPool::ForgetDestroyedSpawns(TemplatePool& pool) {
    auto& list = pool.spawned_;
    size_t kept = 0;
    for (Object* o : list) {
        Entry* e = Find(o);
        if (e && e->pool == &pool && !e->parked) {
            e->slot = kept;
            list[kept++] = o;
        } else if (auto it = entries_.find(o); it != entries_.end() && !it->second.ref.Get()) {
            entries_.erase(it);
        }
    }
    list.resize(kept);
    pool.sweepAt_ = std::max<size_t>(64, kept * 2);
}

bool ObjectPool::Despawn(Object* instance) {
    if (!instance) {
        Log::Warning("ObjectPool: Despawn of nothing; refused");
        return false;
    }
    Entry* e = Find(instance);
    if (!e) {
        Log::Warning("ObjectPool: \"{}\" was not spawned by the pool; despawn refused", instance->name());
        return false;
    }
    if (e->parked) {
        Log::Warning("ObjectPool: \"{}\" is already parked; despawn refused", instance->name());
        return false;
    }
    RemoveFromSpawned(*e);
    if (instance->IsBeingDestroyed()) {
        Log::Warning("ObjectPool: \"{}\" is being destroyed; it is dropped from the pool", instance->name());
        entries_.erase(instance);
        return false;
    }
    instance->SetActive(false);
    TemplatePool& pool = *e->pool;
    EnsureHolder(pool);
    instance->transform().SetParent(&pool.holder()->transform(), false);
    e->parked = true;
    pool.parked_.push_back(instance);
    return true;
}

void ObjectPool::DespawnAll() {
    for (auto& [path, pool] : pools_) {
        // Despawning swaps the last handed-out instance into the freed slot: walk from the end.
        while (!pool->spawned_.empty()) {
            Object* o = pool->spawned_.back();
            Entry* e = Find(o);
            if (e && e->pool == pool.get()) {
                Despawn(o);
            } else {
                pool->spawned_.pop_back();  // destroyed while handed out
                if (auto it = entries_.find(o); it != entries_.end() && !it->second.ref.Get())
                    entries_.erase(it);
            }
        }
    }
}

void ObjectPool::DestroyAll() {
    DespawnAll();
    // What the prewarm counts in content are tuned by.
    for (const auto& [path, pool] : pools_)
        if (pool->prewarmed_ > 0 && pool->made_ > pool->prewarmed_)
            Log::Info("ObjectPool: \"{}\" made {} instances, {} prewarmed", path, pool->made_, pool->prewarmed_);
    if (Object* r = root_.Get()) Engine::Get().Destroy(r);
    root_.Reset();
    entries_.clear();
    pools_.clear();
}

void ObjectPool::Prewarm(std::string_view path, int count) {
    if (count > kMaxPrewarm) {
        Log::Warning("ObjectPool: prewarm of {} instances of \"{}\" is more than {}; {} made", count, path,
                     kMaxPrewarm, kMaxPrewarm);
        count = kMaxPrewarm;
    }
    if (count <= 0) return;
    TemplatePool& pool = PoolFor(path);
    pool.prewarmed_ = std::max(pool.prewarmed_, count);
    while (pool.ParkedCount() < count) {
        Object* o = Make(pool, Vec3(0.f), Quat(1, 0, 0, 0), nullptr);
        if (!o) return;
        Despawn(o);
    }
}

ObjectPool& InstallPool(Engine& engine) {
    if (ObjectPool* existing = engine.GetSystem<ObjectPool>()) return *existing;
    return *engine.AddSystem(std::make_unique<ObjectPool>());
}

ObjectPool& Pool() {
    return InstallPool(Engine::Get());
}

}  // namespace brisal
