/*
 * Carries a component through creation, enabling and disabling, and passes its routines and
 * delayed calls on to its object's engine. ActivateComponent and SetEnabled share the flags
 * created_, enabled_ and enableCalled_ and change each one before running the hook that goes with
 * it, so a hook that switches its own component on or off works from the new state.
 * RefreshDispatch then tells the engine to look at those flags again. Memory comes from a slab or
 * the heap, by a size and alignment test that new and delete both make.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {

// The entries follow the order of StepHook, fixed update first, because the array is indexed by
// that enum.
const StepCalls StepCalls::kVirtual{{&Component::CallVirtual<Component::kFixedUpdateHook>,
                                     &Component::CallVirtual<Component::kUpdateHook>,
                                     &Component::CallVirtual<Component::kLateUpdateHook>}};

// new and delete decide alike from the size (and alignment) whether the component is in a slab.
void* Component::operator new(std::size_t size) {
    // With default alignment, 2048 bytes still go to a slab and 2049 go to the heap.
    if (!SlabArena::Fits(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__)) return ::operator new(size);
    return SlabArena::ForSize(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__).Allocate();
}

void* Component::operator new(std::size_t size, std::align_val_t align) {
    const auto a = static_cast<std::size_t>(align);
    if (!SlabArena::Fits(size, a)) return ::operator new(size, align);
    return SlabArena::ForSize(size, a).Allocate();
}

// The global forms without the size: compilers that do not enable sized deallocation (clang before
// 19 by default) do not declare the sized ones, and the unsized forms accept every block.
void Component::operator delete(void* p, std::size_t size) {
    // The destructor is virtual, so size is that of the most derived type and equals what new was
    // given. A different answer here would hand a heap block to SlabArena::Free.
    if (!SlabArena::Fits(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__)) return ::operator delete(p);
    SlabArena::Free(p);
}

void Component::operator delete(void* p, std::size_t size, std::align_val_t align) {
    if (!SlabArena::Fits(size, static_cast<std::size_t>(align))) return ::operator delete(p, align);
    SlabArena::Free(p);
}

void ActivateComponent(Component& c) {
    if (c.IsBeingDestroyed()) return;
    if (!c.created_) {
        // Set before the hook, so an activation from inside OnCreate does not run OnCreate a
        // second time.
        c.created_ = true;
        c.OnCreate();
    }
    // OnCreate may have disabled the component, deactivated or destroyed the object.
    if (c.enabled_ && !c.enableCalled_ && c.IsActiveAndEnabled()) {
        // Set before OnEnable, so that if OnEnable disables the component, SetEnabled sees it as
        // enabled and runs OnDisable.
        c.enableCalled_ = true;
        c.RefreshDispatch();
        c.OnEnable();
        if (!c.started_) c.object().engine().QueueStart(c);
    }
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes and no hook runs.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (enabled) {
        ActivateComponent(*this);
    } else if (enableCalled_) {
        // A component whose OnEnable never ran gets no OnDisable. Dispatch and routines are
        // stopped first, so OnDisable runs with none of them left.
        enableCalled_ = false;
        RefreshDispatch();
        Engine& e = object_->engine();
        e.StopRoutines(*this, {});
        OnDisable();
    }
}

void Component::RefreshDispatch() {
    if (object_) object_->engine().RefreshDispatch(*this);
}

RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Routine \"{}\" not started: \"{}\" is inactive", name, object_ ? object_->name() : "?");
        return {};
    }
    return object_->engine().StartRoutine(*this, std::move(name), std::move(routine));
}

void Component::StopRoutine(std::string_view name) {
    // An empty name stands for all routines, as StopAllRoutines uses it, so it is ignored here.
    if (!name.empty()) object_->engine().StopRoutines(*this, name);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle) object_->engine().StopRoutine(handle.id);
}

bool Component::IsRoutineRunning(std::string_view name) const {
    return object_ && !name.empty() && object_->engine().IsRoutineRunning(*this, name);
}

void Component::StopAllRoutines() {
    object_->engine().StopRoutines(*this, {});
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    const TypeInfo* info = typeInfo_;
    if (!info || !info->FindMethod(method)) {
        Log::Error("Invoke: \"{}\" has no method \"{}\"", object_->name(), method);
        return;
    }
    // The caller's view may be gone when the delay ends, so the lambda keeps its own copy. It also
    // holds a bare this, so the pending call must not outlive the component.
    std::string name(method);
    object_->engine().AddInvoke(*this, name, delaySeconds, -1, [this, name] { CallMethod(name); });
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
    object_->engine().AddInvoke(*this, std::move(name), delaySeconds, -1, std::move(call));
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    std::string name(method);
    // Passes a real interval where Invoke passes -1 for a single call. CallMethod looks the name
    // up again at each firing.
    object_->engine().AddInvoke(*this, name, delaySeconds, repeatSeconds, [this, name] { CallMethod(name); });
}

void Component::CancelInvoke(std::string_view method) {
    if (!method.empty()) object_->engine().CancelInvokes(*this, method);
}

void Component::CancelInvoke() {
    object_->engine().CancelInvokes(*this, {});
}

bool Component::IsInvoking(std::string_view method) const {
    return object_->engine().IsInvoking(*this, method);
}

bool Component::CallMethod(std::string_view method) {
    // Unregistered components have no type info, hence no methods to find by name.
    if (!typeInfo_) return false;
    const auto* m = typeInfo_->FindMethod(method);
    if (!m) return false;
    (*m)(*this);
    return true;
}

}  // namespace brisal
