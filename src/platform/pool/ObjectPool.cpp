/*
 * Hands out and takes back instances through one table of entries shared by the pools of all
 * templates. Spawn finds the template's pool, takes a parked instance or makes one, lists it as
 * spawned and activates it; Despawn reverses this and parks it under the pool's holder. The pools'
 * parked_ and spawned_ lists hold indices into entries_, and each object carries its own index, so
 * both directions are direct look-ups. Hooks run by SetActive may call back into the pool, so
 * lists and entries must be in order before activation.
 */
#include "platform/pool/ObjectPool.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace brisal {

namespace {
// Process-wide, so a template ref that noted a pool of another engine never matches this one.
std::atomic<std::uint64_t> g_nextGeneration{1};
}  // namespace

ObjectPool::ObjectPool() : generation_(g_nextGeneration++) {
    // Growing past this moves the entries, so an Entry pointer must not be kept across a call that
    // can spawn.
    entries_.reserve(256);
}

ObjectPool::~ObjectPool() = default;

// Made on first need and kept across scene loads. If something destroys it, the Ref reads null and
// the next call makes another.
Object* ObjectPool::Root() {
    if (Object* r = root_.Get()) return r;
    Object* r = Engine::Get().CreateObject("ObjectPool");
    Engine::Get().DontDestroyOnLoad(r);
    root_ = Ref<Object>(r);
    return r;
}

// Looks up by string_view and builds a string only on a miss. Pools sit behind unique_ptr, so a
// returned reference survives a rehash of the map.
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

// The ref remembers its pool until the registry is emptied.
TemplatePool& ObjectPool::PoolFor(const TemplateRef& templ) {
    TemplateRef::PoolSlot& slot = templ.poolSlot();
    // The generation is compared before the pointer is used, because a slot noted before
    // DestroyAll points at a deleted pool. This path skips EnsureHolder; Despawn calls it before
    // parking.
    if (slot.generation == generation_ && slot.pool)
        return *static_cast<TemplatePool*>(const_cast<void*>(slot.pool));
    TemplatePool& pool = PoolFor(std::string_view(templ.path()));
    slot = {&pool, generation_};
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
    return const_cast<Entry*>(std::as_const(*this).Find(instance));
}

const ObjectPool::Entry* ObjectPool::Find(const Object* instance) const {
    if (!instance) return nullptr;
    const int slot = instance->poolSlotInternal();
    if (slot < 0 || static_cast<size_t>(slot) >= entries_.size()) return nullptr;
    const Entry& e = entries_[static_cast<size_t>(slot)];
    // Both tests are needed: the pointer rejects a slot number that now belongs to another object,
    // and the Ref rejects an entry whose object was destroyed and its address reused.
    return e.object == instance && e.ref.Get() == instance ? &e : nullptr;
}

std::uint32_t ObjectPool::NewEntry(Object* o, TemplatePool& pool) {
    std::uint32_t index;
    // Freed indices are used up before the table grows. The caller still has to list the entry, as
    // listSlot is not set here.
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.object = o;
    e.ref = Ref<Object>(o);
    e.pool = &pool;
    e.parked = false;
    o->SetPoolSlotInternal(static_cast<int>(index));
    return index;
}

// The entry is in no list of its pool when it is freed.
void ObjectPool::FreeEntry(std::uint32_t index) {
    Entry& e = entries_[index];
    // Resets the object's slot only if it still names this entry.
    if (Object* o = e.ref.Get(); o && o->poolSlotInternal() == static_cast<int>(index))
        o->SetPoolSlotInternal(-1);
    e = Entry{};
    freeEntries_.push_back(index);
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
    return Spawn(PoolFor(templ), position, rotation, parent);
}

Object* ObjectPool::Spawn(std::string_view path, const Vec3& position, const Quat& rotation,
                          Transform* parent) {
    // Checked before PoolFor, so a bad position does not leave an empty pool and holder behind.
    // The overload below checks again for callers that hold a handle.
    if (!IsFinite(position)) {
        Log::Error("ObjectPool: Spawn of \"{}\" at a position that is not a number; nothing made", path);
        return nullptr;
    }
    return Spawn(PoolFor(path), position, rotation, parent);
}

Object* ObjectPool::Spawn(TemplatePool& pool, const Vec3& position, const Quat& rotation, Transform* parent) {
    if (!IsFinite(position)) {
        Log::Error("ObjectPool: Spawn of \"{}\" at a position that is not a number; nothing made",
                   pool.path());
        return nullptr;
    }
    // Comes before Reuse, so a refusal takes nothing off the parked list.
    if (!MayInstantiateUnder(pool.interned_, parent)) return nullptr;
    std::uint32_t index = 0;
    Object* o = Reuse(pool, index);
    if (!o) {
        // Prewarm calls Make directly, so its own instances do not count as outgrowing.
        if (pool.prewarmed_ > 0 && !pool.outgrowLogged_) {
            pool.outgrowLogged_ = true;
            Log::Info("ObjectPool: \"{}\" outgrew its {} prewarmed instances; making more as they are needed",
                      pool.path(), pool.prewarmed_);
        }
        return Make(pool, position, rotation, parent);
    }
    // Placed and listed before activation, so code run on enable sees the final transform and
    // IsSpawned returns true.
    Place(*o, position, rotation, parent);
    MarkSpawned(index);
    o->SetActive(true);
    return o;
}

// The most recently parked instance that still exists, and the index of its entry.
Object* ObjectPool::Reuse(TemplatePool& pool, std::uint32_t& entry) {
    // With 4, 7 and 9 parked and 9 destroyed, 9 is freed, 7 is returned and 4 stays parked.
    while (!pool.parked_.empty()) {
        const std::uint32_t index = pool.parked_.back();
        pool.parked_.pop_back();
        Entry& e = entries_[index];
        Object* o = e.ref.Get();
        if (o && !o->IsBeingDestroyed()) {
            entry = index;
            return o;
        }
        FreeEntry(index);  // destroyed (or going) while parked
    }
    return nullptr;
}

Object* ObjectPool::Make(TemplatePool& pool, const Vec3& position, const Quat& rotation, Transform* parent) {
    // A failed load leaves loaded_ null, so the next call tries again.
    if (!pool.loaded_) pool.loaded_ = Engine::Get().resources().LoadTemplate(pool.path());
    Object* o = pool.loaded_ ? Instantiate(*pool.loaded_, &position, &rotation, parent) : nullptr;
    if (!o) {
        Log::Error("ObjectPool: template \"{}\" could not be instantiated; nothing spawned", pool.path());
        return nullptr;
    }
    // Counts successes only and is not lowered when instances die; DestroyAll compares it with the
    // prewarmed count.
    ++pool.made_;
    MarkSpawned(NewEntry(o, pool));
    o->SetActive(true);
    return o;
}

void ObjectPool::Place(Object& o, const Vec3& position, const Quat& rotation, Transform* parent) {
    o.transform().PlaceUnder(parent, position, rotation);
    // A reused instance comes from under the pool's root, which outlives scene loads, so without a
    // parent it is given a scene explicitly.
    if (!parent) o.SetSceneInternal(Engine::Get().scenes().DefaultSceneForNewObjects());
}

void ObjectPool::MarkSpawned(std::uint32_t index) {
    TemplatePool& pool = *entries_[index].pool;
    // Sweeps before the new index is appended, so the list slot taken below is not shifted by the
    // sweep.
    if (pool.spawned_.size() >= pool.sweepAt_) ForgetDestroyedSpawns(pool);
    Entry& e = entries_[index];
    e.parked = false;
    e.listSlot = static_cast<std::uint32_t>(pool.spawned_.size());
    pool.spawned_.push_back(index);
}

// Removes in constant time by moving the last index into the gap. Removing entry 5 from 5, 8, 3
// leaves 3, 8, and entry 3 gets list slot 0. If the entry was last, nothing moved and no slot
// needs correcting. The order of the list therefore carries no meaning.
void ObjectPool::RemoveFromSpawned(Entry& e) {
    auto& list = e.pool->spawned_;
    if (e.listSlot >= list.size()) return;
    const std::uint32_t moved = list.back();
    list[e.listSlot] = moved;
    list.pop_back();
    if (e.listSlot < list.size()) entries_[moved].listSlot = e.listSlot;
}

// Instances destroyed while handed out (with the chunk they were spawned under, say) would otherwise
// stay listed until the next DespawnAll, growing the list with every one. Sweeping whenever the list
// has doubled keeps the cost at a constant per spawn.
void ObjectPool::ForgetDestroyedSpawns(TemplatePool& pool) {
    auto& list = pool.spawned_;
    size_t kept = 0;
    for (const std::uint32_t index : list) {
        Entry& e = entries_[index];
        // Compacts in place; kept never passes the read position, so no unread index is
        // overwritten.
        if (e.ref.Get() && e.pool == &pool && !e.parked) {
            e.listSlot = static_cast<std::uint32_t>(kept);
            list[kept++] = index;
        } else if (!e.ref.Get()) {
            FreeEntry(index);
        }
    }
    list.resize(kept);
    // With 40 survivors the next sweep comes at 80 listed; with 10 it stays at 64.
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
    // The index outlives a growth of the table; the pointer e does not.
    const std::uint32_t index = IndexOf(*e);
    if (instance->IsBeingDestroyed()) {
        Log::Warning("ObjectPool: \"{}\" is being destroyed; it is dropped from the pool", instance->name());
        FreeEntry(index);
        return false;
    }
    // The pool does not move when a hook adds others. If a hook emptied the registry, the second
    // Find returns null and this reference is not used again.
    TemplatePool& pool = *e->pool;
    instance->SetActive(false);
    // A disable hook that spawned may have grown the table; one that emptied the pool, dropped it.
    e = Find(instance);
    if (!e) return false;
    e->parked = true;
    pool.parked_.push_back(index);
    // The holder may have been destroyed along with the root since the pool was looked up.
    EnsureHolder(pool);
    instance->transform().SetParent(&pool.holder()->transform(), false);
    return true;
}

void ObjectPool::DespawnAll() {
    for (auto& [path, pool] : pools_) {
        // Despawning swaps the last handed-out instance into the freed slot: walk from the end.
        while (!pool->spawned_.empty()) {
            const std::uint32_t index = pool->spawned_.back();
            Entry& e = entries_[index];
            if (Object* o = e.ref.Get(); o && e.pool == pool.get()) {
                Despawn(o);
            } else {
                pool->spawned_.pop_back();  // destroyed while handed out
                // An entry whose object still lives belongs to another pool here, so it is only
                // unlisted.
                if (!e.ref.Get()) FreeEntry(index);
            }
        }
    }
}

void ObjectPool::DestroyAll() {
    // Brings the spawned instances back under their holders first, so that destroying the root
    // takes them along.
    DespawnAll();
    // What the prewarm counts in content are tuned by.
    for (const auto& [path, pool] : pools_)
        if (pool->prewarmed_ > 0 && pool->made_ > pool->prewarmed_)
            Log::Info("ObjectPool: \"{}\" made {} instances, {} prewarmed", path, pool->made_,
                      pool->prewarmed_);
    // Done while the table still exists. With slot -1, an object that is still around afterwards
    // is not matched to an entry of the refilled table.
    for (Entry& e : entries_)
        if (Object* o = e.ref.Get()) o->SetPoolSlotInternal(-1);
    if (Object* r = root_.Get()) Engine::Get().Destroy(r);
    root_.Reset();
    entries_.clear();
    freeEntries_.clear();
    pools_.clear();
    // Makes every TemplateRef that noted a pool look it up afresh.
    generation_ = g_nextGeneration++;
}

void ObjectPool::Prewarm(std::string_view path, int count) {
    if (count > kMaxPrewarm) {
        Log::Warning("ObjectPool: prewarm of {} instances of \"{}\" is more than {}; {} made", count, path,
                     kMaxPrewarm, kMaxPrewarm);
        count = kMaxPrewarm;
    }
    if (count <= 0) return;
    TemplatePool& pool = PoolFor(path);
    // A later, smaller request does not lower the recorded count.
    pool.prewarmed_ = std::max(pool.prewarmed_, count);
    // Tops up rather than adds: with 3 parked and a count of 5, two are made. Each is activated by
    // Make and then parked by Despawn, so its enable and disable hooks run once. A failed Make
    // ends the loop, which would otherwise never reach the count.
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

// Spawns ask for the pool every time: it is kept here rather than looked up among the engine's
// systems by type, and forgotten when its engine goes.
ObjectPool& Pool() {
    static Engine* engineOfPool = nullptr;
    static ObjectPool* pool = nullptr;
    Engine& engine = Engine::Get();
    if (pool && engineOfPool == &engine) return *pool;
    pool = &InstallPool(engine);
    engineOfPool = &engine;
    // Without this, a later engine at the same address would match engineOfPool and be given the
    // old engine's pool.
    engine.AtTeardown([] { engineOfPool = nullptr, pool = nullptr; });
    return *pool;
}

}  // namespace brisal
