#pragma once
// Base of every behaviour on an object. The engine calls the virtual hooks in the order written
// down in LIFECYCLE.md. Stepwise routines, delayed calls and messages belong to a component and
// stop when it is disabled or destroyed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    const std::string& name() const { return object_->name(); }
    bool CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy() && !destroyed_; }
    bool IsCreated() const { return created_; }
    bool IsStarted() const { return started_; }
    bool IsBeingDestroyed() const { return destroyed_; }

    template <typename T>
    T* GetComponent() const { return object_->GetComponent<T>(); }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return object_->GetComponentInChildren<T>(includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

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

private:
    friend class Object;
    friend class Engine;
    friend class TypeRegistry;
    friend void ActivateComponent(Component& c);
    static constexpr std::uint8_t kHookBit[kStepHookCount] = {1, 2, 4};
    // Whether the engine's step lists call this component now; kept beside each list entry.
    bool DispatchActive() const { return started_ && enableCalled_ && !destroyed_; }
    void RefreshDispatch();

    Object* object_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool startQueued_ = false;  // in the engine's start queue, so a re-enable does not queue it again
    std::uint8_t unusedHooks_ = 0;                        // hooks found to be the empty base ones
    std::int32_t registrySlot_ = -1;                      // index in the engine's component list
    std::int32_t hookSlot_[kStepHookCount] = {-1, -1, -1};  // index in each step list, -1 if absent
};

// Runs the creation and enabling hooks when a component joins an already active object.
void ActivateComponent(Component& c);

}  // namespace brisal
