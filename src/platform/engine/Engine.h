#pragma once
// The engine: owns every object, runs the frame (see LIFECYCLE.md for the order of everything it
// calls), the routines, delayed calls and deferred destroys, and holds the systems, the scene
// manager and the resource cache. One engine exists at a time; tests make a fresh one each.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace brisal {

class Component;
class SceneManager;
class Resources;

struct EngineOptions {
    std::string assetDir;        // empty: the build's asset folder
    std::uint32_t seed = 12345;  // fixed, so tests repeat; the app passes the clock's or --seed's
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that exists now. Game code reaches it through the free functions below.
    static Engine& Get();
    static Engine* Current();

    // Runs one frame of dt seconds.
    void Step(float dt);
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    // Objects.
    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // Makes an object that takes part in the life cycle only once Place is called (instantiation).
    Object* CreateUnplacedObject(std::string name);
    void Place(Object& root);
    void Destroy(Object* object, float delay = 0);
    void Destroy(Component* component, float delay = 0);
    void DontDestroyOnLoad(Object* object);
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    int ObjectCount() const { return static_cast<int>(objects_.size()); }

    // Lookups among active objects. Find accepts a path ("Canvas/Panel").
    Object* Find(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& [c, t] : ComponentsOfType<T>())
            if (Visible(*c, includeInactive)) return static_cast<T*>(t);
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&](T& t) { out.push_back(&t); }, includeInactive);
        return out;
    }
    // The same without building a list, for searches made every frame. The visit must not create
    // or destroy components.
    template <typename T, typename Visit>
    void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) const {
        for (const auto& [c, t] : ComponentsOfType<T>())
            if (Visible(*c, includeInactive)) visit(*static_cast<T*>(t));
    }

    // Routines and delayed calls (used through Component).
    RoutineHandle StartRoutine(Component& owner, std::string name, Routine routine);
    void StopRoutines(Component& owner, std::string_view name);  // empty name: all of them
    void StopRoutine(int id);
    int RunningRoutineCount() const;
    // Whether a routine of this name started by owner has neither ended nor been stopped.
    bool IsRoutineRunning(const Component& owner, std::string_view name) const;
    void AddInvoke(Component& owner, std::string name, double delay, double repeat,
                   std::function<void()> call);
    void CancelInvokes(Component& owner, std::string_view name);  // empty name: all of them
    bool IsInvoking(const Component& owner, std::string_view name) const;

    // Systems.
    template <typename T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systemsByType_[std::type_index(typeid(T))] = raw;
        systems_.push_back(std::move(system));
        return raw;
    }
    template <typename T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    SceneManager& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }

    // Called when the engine is torn down: game singletons and registries reset their statics here.
    void AtTeardown(std::function<void()> reset) { teardown_.push_back(std::move(reset)); }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Engine-internal.
    // calls: see Object::Attach.
    void RegisterComponent(Component& c, const StepCalls* calls = nullptr);
    // Moves the components of a tree to the end of the registry and the step lists, in tree order:
    // a tree built ahead of time then takes its turn in every pass as one built now would.
    void RegisterTreeAgain(Object& root);
    void ActivateHierarchy(Object& object);
    void DeactivateHierarchy(Object& object);
    void QueueStart(Component& c);
    // Components waiting for the next start pass (each at most once).
    size_t PendingStartCount() const { return pendingStart_.size(); }
    void ProcessDestroys();
    // Brings the component's entries in the step lists in line with its state.
    void RefreshDispatch(Component& c);
    // One pass of OnUpdate over the components due for it, alone (benchmarks).
    void RunUpdatePass();

private:
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy {
        Ref<Object> object;
        Ref<Component> component;
        double time;
    };

    // A step list entry: the component, its type's call for the hook, and whether it is due for
    // it (started, enabled, on an active object, not being destroyed), kept here so the pass reads
    // one dense array and jumps straight into the type's code.
    struct HookEntry {
        std::uintptr_t tagged = 0;  // the component's address, with the lowest bit set while it is due
        Component::StepCall call = nullptr;
        Component* component() const { return reinterpret_cast<Component*>(tagged & ~std::uintptr_t{1}); }
        bool active() const { return (tagged & 1) != 0; }
        void SetActive(bool active) { tagged = (tagged & ~std::uintptr_t{1}) | (active ? 1 : 0); }
    };

    static bool Visible(const Component& c, bool includeInactive);
    void RunStarts();
    void RunFixedStep();
    template <int Hook>
    void RunHook();
    void Unregister(Component& c);
    void CompactRegistry();
    void ResumeRoutines(RoutineWait::Kind phase);
    void RunInvokes();
    void CompactRoutines();
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& component);
    void MarkDestroyRequested(Object& object);
    void ReleaseObject(Object& object);

    EngineOptions options_;
    Clock clock_;
    double fixedAccumulator_ = 0;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> components_;
    // Each type searched for, with the registered components that are one (the component and the
    // cast pointer), found again only after a component comes or goes: a search of every component
    // by cast is what look-ups by type used to cost each time.
    struct TypeList {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<std::pair<Component*, void*>> items;
    };
    mutable std::unordered_map<std::type_index, TypeList> typeLists_;
    std::uint64_t componentsVersion_ = 0;
    template <typename T>
    const std::vector<std::pair<Component*, void*>>& ComponentsOfType() const {
        TypeList& list = typeLists_[std::type_index(typeid(T))];
        if (list.version != componentsVersion_) {
            list.items.clear();
            for (Component* c : components_)
                if (T* t = dynamic_cast<T*>(c)) list.items.emplace_back(c, static_cast<void*>(t));
            list.version = componentsVersion_;
        }
        return list.items;
    }
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<InvokeEntry>> invokes_;
    int nextRoutineId_ = 0;
    int routineDepth_ = 0;
    int hookDepth_ = 0;  // step passes under way; the lists are compacted only outside them
    bool componentsDirty_ = false;
    // Per step hook, the components whose type overrides it, in the order they were added.
    std::vector<HookEntry> hooks_[Component::kStepHookCount];
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::function<void()>> teardown_;
    bool quitRequested_ = false;
};

// Shorthands for game code.
inline Object* FindObject(std::string_view name) {
    return Engine::Get().Find(name);
}
inline Object* FindWithTag(std::string_view tag) {
    return Engine::Get().FindWithTag(tag);
}
inline void Destroy(Object* object, float delay = 0) {
    Engine::Get().Destroy(object, delay);
}
inline void Destroy(Component* component, float delay = 0) {
    Engine::Get().Destroy(component, delay);
}
inline void DontDestroyOnLoad(Object* object) {
    Engine::Get().DontDestroyOnLoad(object);
}
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}

}  // namespace brisal
