#pragma once
// The object pool: per template, hands out a parked instance (re-placed and activated) or makes a
// new one, and parks despawned instances (deactivated, under the template's holder object). It
// keeps a registry of its per-template pools, which DestroyAll clears. After warm-up, spawning and
// despawning allocate nothing on the heap.
//
//   Object* bullet = Pool().Spawn(bulletTemplate, muzzle.position(), muzzle.rotation(), bullets);
//   ...
//   Pool().Despawn(bullet);

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/ContentRefs.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/pool/TemplatePool.h"

namespace brisal {

class Engine;
class Object;
class Transform;

class ObjectPool : public EngineSystem {
public:
    ObjectPool();
    ~ObjectPool() override;

    // An instance of the template at a world position and rotation under an optional parent,
    // active. Null (with a log line) when the template cannot be made.
    Object* Spawn(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                  Transform* parent = nullptr);
    Object* Spawn(std::string_view resourcePath, const Vec3& position, const Quat& rotation,
                  Transform* parent = nullptr);
    // The same through a handle from Handle(), which spares the look-up by path on every spawn.
    Object* Spawn(TemplatePool& pool, const Vec3& position, const Quat& rotation,
                  Transform* parent = nullptr);
    // The template's pool (made empty on first use); valid until DestroyAll.
    TemplatePool& Handle(std::string_view resourcePath) { return PoolFor(resourcePath); }
    // Parks an instance this pool handed out. Refused with a log line for anything else.
    bool Despawn(Object* instance);
    // Handed out and not parked. The instance must be alive (or null).
    bool IsSpawned(const Object* instance) const;
    // Parked in the pool.
    bool IsInPool(const Object* instance) const;
    // Parks every instance handed out.
    void DespawnAll();
    // Despawns everything, destroys every instance and holder, and empties the registry.
    void DestroyAll();
    // Makes parked instances until the template's pool holds at least count of them (at most
    // kMaxPrewarm). A prewarmed pool that later has to make an instance says so once in the log.
    void Prewarm(std::string_view resourcePath, int count);
    static constexpr int kMaxPrewarm = 1024;

    TemplatePool* FindPool(std::string_view resourcePath) const;
    int PoolCount() const { return static_cast<int>(pools_.size()); }

private:
    // One instance the pool made. Instances carry the index of their entry, so finding one costs
    // no hashing; the Ref tells a destroyed instance from a live one at the same address.
    struct Entry {
        Object* object = nullptr;  // compared only; read through ref
        Ref<Object> ref;
        TemplatePool* pool = nullptr;
        std::uint32_t listSlot = 0;  // in pool->spawned_ while handed out
        bool parked = false;
    };
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    TemplatePool& PoolFor(std::string_view path);
    TemplatePool& PoolFor(const TemplateRef& templ);
    void EnsureHolder(TemplatePool& pool);
    Object* Root();
    Object* Reuse(TemplatePool& pool, std::uint32_t& entry);
    Object* Make(TemplatePool& pool, const Vec3& position, const Quat& rotation, Transform* parent);
    void Place(Object& o, const Vec3& position, const Quat& rotation, Transform* parent);
    std::uint32_t NewEntry(Object* o, TemplatePool& pool);
    void FreeEntry(std::uint32_t index);
    void MarkSpawned(std::uint32_t index);
    void RemoveFromSpawned(Entry& e);
    void ForgetDestroyedSpawns(TemplatePool& pool);
    Entry* Find(const Object* instance);
    const Entry* Find(const Object* instance) const;
    std::uint32_t IndexOf(const Entry& e) const { return static_cast<std::uint32_t>(&e - entries_.data()); }

    std::unordered_map<std::string, std::unique_ptr<TemplatePool>, PathHash, std::equal_to<>> pools_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeEntries_;
    // Changes whenever the registry is emptied, so template refs drop the pool they noted.
    std::uint64_t generation_;
    Ref<Object> root_;
};

// Adds the pool to the engine (once) and returns it.
ObjectPool& InstallPool(Engine& engine);
// The current engine's pool, installed on first use.
ObjectPool& Pool();

}  // namespace brisal
