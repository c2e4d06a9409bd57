#pragma once
// The one place through which the game makes and retires the objects that come and go many times
// a run (bullets, effects, dropped collectables). It wraps the platform's template-keyed pool (which
// knows what is parked) and adds a register of what came from the pool, despawns put off by a
// delay on the frame clock (slow motion does not stretch them), and the muting of every sound
// source of a spawned instance by the sound-effects setting.
//
// Everything is static; one manager component on "GameObjectManager" (kept across scene loads)
// runs the per-frame countdown and the routines. The register and the countdown are forgotten
// when the engine is torn down.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"

namespace brisal {

// How many parked instances of a template a level wants ready before it flies.
struct PoolPrewarm {
    TemplateRef templ;  // "template" in content
    int count = 0;
};

class GameObjectManager : public Component {
public:
    static constexpr const char* kObjectName = "GameObjectManager";

    // A despawn waiting for its delay to run out.
    struct DelayedDespawn {
        float _delay = 0;
        Ref<Object> _go;
    };

    static void Initialise();
    static GameObjectManager* singleton() { return _singleton.Get(); }

    static Object* Spawn(const TemplateRef& templ, const Vec3& position, const Quat& rotation);
    static Object* Spawn(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                         Transform* parent);
    static void Despawn(Object* instance, float delay = 0);
    // The quiet form for callers that may race with another despawn: false when already parked.
    static bool TryDespawn(Object* instance, float delay = 0);
    static void DespawnNextFrame(Object* instance, float delay = 0);
    static bool IsInPool(const Object* instance);
    static void StartRecycledParticleSystems(Object* instance);
    static void ProcessAudioSources(Object* instance);

    // Plain, unpooled creation and destruction.
    static Object* Instantiate(const TemplateRef& templ);
    static Object* Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                               Transform* parent = nullptr);
    static void Destroy(Object* instance, float delay = 0);

    // Fills the pools while a level loads, so flight reuses rather than makes.
    static void Prewarm(const std::vector<PoolPrewarm>& prewarm);
    // Parks the pooled instances handed out anywhere below root (not root itself) before root is
    // destroyed, so the pool keeps them rather than losing them with it. One whose pooled parent
    // also lies below root goes back with that parent.
    static void ReturnPooledUnder(const Object& root);

    // Parks everything, destroys the pools and forgets the register (leaving a run).
    static void DestroyAllCaches();

    static bool IsPooled(const Object* instance) { return Contains(_pooledObjects, instance); }
    static bool HasDelayedDespawn(const Object* instance);
    static int PooledCount() { return static_cast<int>(_pooledObjects.size()); }
    static int ParkedCount();
    static int DelayedCount() { return static_cast<int>(_delayedDespawnedObjects.size()); }

    void OnUpdate() override;

private:
    // A set of objects by identity. An object destroyed without a despawn (a coin going with its
    // chunk) leaves a dead entry that never matches a new object at the same address; dead
    // entries are swept out now and then.
    using ObjectSet = std::unordered_map<const Object*, Ref<Object>>;

    static bool Contains(const ObjectSet& set, const Object* instance);
    static void RegisterReset();
    static void RemoveDelayed(const Object* instance);
    static void SweepDeadEntries();
    static Routine DelayDespawn(Ref<Object> instance, float delay);

    static inline Ref<GameObjectManager> _singleton;
    static inline ObjectSet _pooledObjects;
    static inline std::vector<DelayedDespawn> _delayedDespawnedObjects;
};

}  // namespace brisal
