#pragma once
// Base of every behaviour on an object. The engine calls the virtual hooks in the order written
// down in LIFECYCLE.md. Stepwise routines, delayed calls and messages belong to a component and
// stop when it is disabled or destroyed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/ComponentSlabs.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace brisal {

struct Collision;
class Collider;
class Rigidbody;
class TypeInfo;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    // Components live in slabs (ComponentSlabs.h): MakeComponent gives each type its own arena,
    // a plain new shares one per size. Delete finds the slab from the address.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void* operator new(std::size_t /*size*/, SlabArena& arena) { return arena.Allocate(); }
    static void operator delete(void* p, std::size_t size);
    static void operator delete(void* p, std::size_t size, std::align_val_t align);
    static void operator delete(void* p, SlabArena& /*arena*/) { SlabArena::Free(p); }  // a constructor threw

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    bool CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const {
        return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_;
    }
    bool IsCreated() const { return created_; }
    bool IsStarted() const { return started_; }
    bool IsBeingDestroyed() const { return destroyed_; }

    template <typename T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return object_->GetComponentInChildren<T>(includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        return object_->GetComponentInParent<T>();
    }

    // Stepwise routines: the first step runs at once, inside this call.
    RoutineHandle StartRoutine(Routine routine) { return StartRoutine({}, std::move(routine)); }
    RoutineHandle StartRoutine(std::string name, Routine routine);
    void StopRoutine(std::string_view name);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // A routine of this name is waiting to resume (it has neither ended nor been stopped).
    bool IsRoutineRunning(std::string_view name) const;

    // Delayed calls of methods registered by name for this component's type, or of a callback.
    void Invoke(std::string_view method, float delaySeconds);
    void Invoke(std::string name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    // Runs the method registered under this name now; false if the type has none.
    bool CallMethod(std::string_view method);

    // The registered type of this component (null for unregistered test components).
    const TypeInfo* typeInfo() const { return typeInfo_; }

    // Life-cycle hooks. The base versions of the per-step hooks tell the engine the type has none,
    // so it stops calling them (an override must not call them).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() { unusedHooks_ |= kHookBit[kUpdateHook]; }
    virtual void OnFixedUpdate() { unusedHooks_ |= kHookBit[kFixedUpdateHook]; }
    virtual void OnLateUpdate() { unusedHooks_ |= kHookBit[kLateUpdateHook]; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics events, delivered to the components of the collider's object and of the object that
    // carries the rigid body.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnContact(const Collision& /*collision*/) {}
    // Type tests the physics world makes for every collider it places, without a dynamic_cast.
    virtual Collider* AsCollider() { return nullptr; }
    virtual Rigidbody* AsRigidbody() { return nullptr; }

    // The per-step hooks the engine dispatches from its lists.
    enum StepHook { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kStepHookCount };

    // How the per-step passes call a hook of one component. It answers false when it finds that
    // the empty base hook ran, so the engine stops calling it.
    using StepCall = bool (*)(Component&);
    template <int Hook>
    static bool CallVirtual(Component& c);

private:
    friend class Object;
    friend class Engine;
    friend class TypeRegistry;
    friend void ActivateComponent(Component& c);
    static constexpr std::uint8_t kHookBit[kStepHookCount] = {1, 2, 4};
    // Whether the engine's step lists call this component now; kept beside each list entry.
    bool DispatchActive() const { return started_ && enableCalled_ && !destroyed_; }
    void RefreshDispatch();

    // Kept small (bits, no padding): a type's own fields then start within the base's last cache
    // line, and a pass over many small components reads one line each.
    Object* object_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ : 1 = true;
    bool created_ : 1 = false;
    bool started_ : 1 = false;
    bool enableCalled_ : 1 = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ : 1 = false;
    bool startQueued_ : 1 = false;    // in the engine's start queue, so a re-enable does not queue it again
    std::uint8_t unusedHooks_ = 0;    // hooks found to be the empty base ones
    std::int32_t registrySlot_ = -1;  // index in the engine's component list
    std::int32_t hookSlot_[kStepHookCount] = {-1, -1, -1};  // index in each step list, -1 if absent
};

// Runs the creation and enabling hooks when a component joins an already active object.
void ActivateComponent(Component& c);

template <int Hook>
bool Component::CallVirtual(Component& c) {
    if constexpr (Hook == kUpdateHook)
        c.OnUpdate();
    else if constexpr (Hook == kFixedUpdateHook)
        c.OnFixedUpdate();
    else
        c.OnLateUpdate();
    return (c.unusedHooks_ & kHookBit[Hook]) == 0;
}

// How the per-step passes call one type's hooks; a null call means the type has none.
struct StepCalls {
    Component::StepCall call[Component::kStepHookCount];
    // Through the virtual table, for components whose type the engine did not see being made.
    static const StepCalls kVirtual;
};

namespace detail {
// The calls for a type known exactly: its own override called directly (no virtual-table load, so
// a pass over many components of a type waits on nothing but their own fields), none for a hook
// it inherits from Component, and the virtual call where the override cannot be reached from here.
template <typename T>
constexpr StepCalls DirectStepCalls() {
    using Hook = void (Component::*)();
    StepCalls calls{{&Component::CallVirtual<Component::kFixedUpdateHook>,
                     &Component::CallVirtual<Component::kUpdateHook>,
                     &Component::CallVirtual<Component::kLateUpdateHook>}};
    if constexpr (requires { &T::OnFixedUpdate; }) {
        if constexpr (std::is_same_v<decltype(&T::OnFixedUpdate), Hook>)
            calls.call[Component::kFixedUpdateHook] = nullptr;
        else
            calls.call[Component::kFixedUpdateHook] = [](Component& c) {
                static_cast<T&>(c).T::OnFixedUpdate();
                return true;
            };
    }
    if constexpr (requires { &T::OnUpdate; }) {
        if constexpr (std::is_same_v<decltype(&T::OnUpdate), Hook>)
            calls.call[Component::kUpdateHook] = nullptr;
        else
            calls.call[Component::kUpdateHook] = [](Component& c) {
                static_cast<T&>(c).T::OnUpdate();
                return true;
            };
    }
    if constexpr (requires { &T::OnLateUpdate; }) {
        if constexpr (std::is_same_v<decltype(&T::OnLateUpdate), Hook>)
            calls.call[Component::kLateUpdateHook] = nullptr;
        else
            calls.call[Component::kLateUpdateHook] = [](Component& c) {
                static_cast<T&>(c).T::OnLateUpdate();
                return true;
            };
    }
    return calls;
}
template <typename T>
inline constexpr StepCalls kDirectStepCalls = DirectStepCalls<T>();
}  // namespace detail

// The calls for components of exactly type T (registered types keep them in their TypeInfo).
template <typename T>
const StepCalls* StepCallsOf() {
    return &detail::kDirectStepCalls<T>;
}

// Makes a component of type T in T's own slabs. The factory every engine path uses
// (AddComponent, templates, scenes).
template <typename T>
std::unique_ptr<T> MakeComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (SlabArena::Fits(sizeof(T), alignof(T)))
        return std::unique_ptr<T>(new (SlabArena::ForType<T>()) T());
    else
        return std::unique_ptr<T>(new T());
}

}  // namespace brisal
