/*
 * Runs the game frame by frame: it owns the objects, the clock, the lists of component hooks, the
 * routines and the delayed calls, and Step moves them on in a fixed order. An object enters
 * through Place, which activates its tree; its components wait in the start queue, then take part
 * in the hook passes. Destroy only marks and queues, and the memory goes near the end of the frame
 * in ProcessDestroys. Hooks may call back into nearly everything here, so loops go by index,
 * removals leave holes or marks, and the compaction functions close these once no pass is running.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"

namespace brisal {
namespace {
// The engine that Get and Current answer. The newest constructor sets it, and a destructor clears
// it only while it still names that engine.
Engine* g_current = nullptr;
}

// Held by unique_ptr, so a pointer to an entry outlives growth of routines_ while the routine body
// runs.
struct Engine::RoutineEntry {
    int id;
    Ref<Component> owner;
    std::string name;
    Routine routine;
    // Only a mark: a routine may stop itself from inside its own body, so its frame has to last
    // until CompactRoutines.
    bool stopped = false;
};

// A delayed call, due at a point of game time. With repeat above 0 it is due again after that many
// seconds, otherwise it fires once.
struct Engine::InvokeEntry {
    Ref<Component> owner;
    std::string name;
    double time;
    double repeat;
    std::function<void()> call;
    bool cancelled = false;
};

void StampWait(RoutineWait& wait) {
    const Clock& c = Engine::Get().clock();
    // Between frames (set-up code, tests) a wait belongs to the frame that just ended.
    wait.setFrame = c.inFrame ? c.frameCount : c.frameCount - 1;
    wait.setFixedStep = c.fixedStepCount;
    if (wait.kind == RoutineWait::Kind::Seconds) wait.untilTime += c.time;
}

// Called while the exception is being handled, so the bare throw raises it again to learn its
// type. Returning normally lets the coroutine go on to its final suspend point, and the exception
// ends that routine instead of escaping into the frame.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

long long Time::frameCount() {
    return Engine::Get().clock().frameCount;
}
// Inside a fixed step this reads the fixed step length, because RunFixedStep swaps the clock's
// deltaTime and Step puts it back afterwards.
float Time::deltaTime() {
    return Engine::Get().clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::Get().clock().unscaledDeltaTime;
}
double Time::time() {
    return Engine::Get().clock().time;
}
double Time::unscaledTime() {
    return Engine::Get().clock().unscaledTime;
}
float Time::fixedDeltaTime() {
    return Engine::Get().clock().fixedDeltaTime;
}
float Time::timeScale() {
    return Engine::Get().clock().timeScale;
}
double Time::fixedTime() {
    return Engine::Get().clock().fixedTime;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    if (g_current) Log::Error("Engine: a second engine was made while one exists; the newest one is current");
    // Set before the resources and scenes are made, so their constructors can already reach this
    // engine through Get.
    g_current = this;
    Random::Seed(options_.seed);
    resources_ = std::make_unique<Resources>(options_.assetDir);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Objects go first, while systems and resources they use still exist.
    for (auto& o : objects_)
        if (!o->parent() && !o->destroyRequested_) MarkDestroyRequested(*o);
    // Frees the coroutine frames, with the locals in them, while the components they may refer to
    // still exist.
    routines_.clear();
    invokes_.clear();
    // Reads the list afresh each turn, because hooks may create or remove objects. It climbs to
    // the root since DestroyNow takes a whole subtree, children first.
    while (!objects_.empty()) {
        Object* root = objects_.back().get();
        while (root->parent()) root = root->parent();
        DestroyNow(*root);
    }
    CompactRegistry();  // once, not per object: teardown of many objects stays linear
    scenes_.reset();
    systems_.clear();
    systemsByType_.clear();
    resources_.reset();
    for (auto& reset : teardown_) reset();
    Layers::Reset();
    if (g_current == this) g_current = nullptr;
}

// For callers that cannot go on without an engine: it aborts when there is none, where Current
// answers null.
Engine& Engine::Get() {
    if (!g_current) {
        Log::Error("Engine: used before one was made");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::Current() {
    return g_current;
}

// ---- frame -------------------------------------------------------------------------------------

void Engine::Step(float dt) {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(dt >= 0)) dt = 0;
    Clock& c = clock_;
    c.inFrame = true;
    c.unscaledDeltaTime = dt;
    c.unscaledTime += dt;
    // The cap applies before the scale: with a cap of 0.1 and a scale of 2, a 0.5 second hitch
    // advances game time by 0.2, while unscaledTime still gets the full 0.5.
    const float scaled = std::min(dt, c.maximumDeltaTime) * c.timeScale;
    c.deltaTime = scaled;
    c.time += scaled;

    for (auto& s : systems_) s->OnFrameStart();
    resources_->PollBackgroundLoads();
    scenes_->PollBackgroundLoads();

    // Before the fixed steps, so a component already queued gets OnStart ahead of its first fixed
    // update.
    RunStarts();
    fixedAccumulator_ += scaled;
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for later frames. The
    // small tolerance lets a sum that rounding left just short still count as a full step. A step
    // length of 0 would never drain the accumulator, so it ends the loop.
    while (fixedAccumulator_ + 1e-6 >= c.fixedDeltaTime && c.fixedDeltaTime > 0) {
        fixedAccumulator_ -= c.fixedDeltaTime;
        RunFixedStep();
    }
    c.deltaTime = scaled;

    // Catches what the fixed steps enabled, before the update pass.
    RunStarts();
    RunHook<Component::kUpdateHook>();
    RunInvokes();
    // This phase also wakes the NextFrame and Until waits, see WaitIsOver.
    ResumeRoutines(RoutineWait::Kind::Seconds);
    RunHook<Component::kLateUpdateHook>();
    for (auto& s : systems_) s->OnRender();
    ResumeRoutines(RoutineWait::Kind::EndOfFrame);

    // Objects destroyed during the hooks above stay in memory until here, so pointers held within
    // the frame do not dangle. Pending scene loads come after the old objects have gone.
    ProcessDestroys();
    scenes_->ProcessPendingLoads();
    CompactRoutines();
    for (auto& s : systems_) s->OnFrameEnd();
    ++c.frameCount;
    c.inFrame = false;
}

void Engine::RunStarts() {
    // Starting may enable more components; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // Null when the component was freed while it waited in the queue.
        Component* comp = pendingStart_[i].Get();
        if (!comp) continue;
        comp->startQueued_ = false;  // one disabled now is queued again when next enabled
        if (comp->started_ || !comp->IsActiveAndEnabled()) continue;
        // Set before OnStart, so if the hook gets this component queued again, the test above
        // skips the second entry.
        comp->started_ = true;
        RefreshDispatch(*comp);
        comp->OnStart();
    }
    pendingStart_.clear();
}

void Engine::RunFixedStep() {
    Clock& c = clock_;
    c.inFixedStep = true;
    c.deltaTime = c.fixedDeltaTime;
    c.fixedTime += c.fixedDeltaTime;
    RunStarts();
    RunHook<Component::kFixedUpdateHook>();
    for (auto& s : systems_) s->OnFixedStep();
    // Counted before the routines resume: a wait stamped at count 4 during this step's hooks sees
    // 5 and ends in this same step, while one set during the resume is stamped 5 and needs the
    // next step.
    ++c.fixedStepCount;
    ResumeRoutines(RoutineWait::Kind::FixedStep);
    c.inFixedStep = false;
}

template <int Hook>
void Engine::RunHook() {
    // Components added during the pass wait for the next one. A hook may add components (the list
    // may move) or change any component's state (its entry's flag follows at once).
    std::vector<HookEntry>& list = hooks_[Hook];
    // Fixed up front, so entries appended by a hook are left for the next pass.
    const size_t n = list.size();
    // Holds CompactRegistry off, since closing holes now would shift entries under the index.
    ++hookDepth_;
    for (size_t i = 0; i < n; ++i) {
        // A copy, because a hook that adds a component can reallocate the list.
        const HookEntry entry = list[i];
        if (!entry.active() || entry.call(*entry.component())) continue;
        // The empty base hook ran: this type has none, and is not called for it again.
        list[i] = {};
        // Without this, RefreshDispatch and Unregister would still write to an entry the component
        // no longer owns.
        entry.component()->hookSlot_[Hook] = -1;
        componentsDirty_ = true;
    }
    --hookDepth_;
}

void Engine::RunUpdatePass() {
    RunHook<Component::kUpdateHook>();
}

// The flag keeps one queue entry per component however often it is enabled before the next
// RunStarts.
void Engine::QueueStart(Component& c) {
    if (c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void Engine::RegisterComponent(Component& c, const StepCalls* calls) {
    c.registrySlot_ = static_cast<std::int32_t>(components_.size());
    components_.push_back(&c);
    ++componentsVersion_;
    // An explicit table wins, then the one of the component's type, then the virtual calls. With
    // the last, an entry for a hook the type lacks is dropped by RunHook after its first call.
    if (!calls) calls = c.typeInfo_ && c.typeInfo_->stepCalls ? c.typeInfo_->stepCalls : &StepCalls::kVirtual;
    for (int h = 0; h < Component::kStepHookCount; ++h) {
        if (!calls->call[h]) continue;  // the type has no such hook
        c.hookSlot_[h] = static_cast<std::int32_t>(hooks_[h].size());
        HookEntry entry{reinterpret_cast<std::uintptr_t>(&c), calls->call[h]};
        entry.SetActive(c.DispatchActive());
        hooks_[h].push_back(entry);
    }
}

// Moves the tree's components to the end of the registry and step lists, in tree order: an object
// before its children, siblings in their own order.
void Engine::RegisterTreeAgain(Object& root) {
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            Unregister(*c);
            RegisterComponent(*c);
        }
        const auto& kids = o->transform().children();
        // Pushed in reverse because the stack hands back the last one first: for children A and B,
        // A is popped next.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
}

// Must follow each change to state that DispatchActive reads, since RunHook looks only at the flag
// in the entry. A negative slot means the component has no entry for that hook.
void Engine::RefreshDispatch(Component& c) {
    const bool active = c.DispatchActive();
    for (int h = 0; h < Component::kStepHookCount; ++h)
        if (c.hookSlot_[h] >= 0) hooks_[h][static_cast<size_t>(c.hookSlot_[h])].SetActive(active);
}

// Takes a component out of the registry and the step lists; the holes close at the next compaction.
void Engine::Unregister(Component& c) {
    // Emptied in place, because the other components store their positions as indices. The slot of
    // -1 makes a second call do nothing.
    if (c.registrySlot_ >= 0) {
        components_[static_cast<size_t>(c.registrySlot_)] = nullptr;
        c.registrySlot_ = -1;
        componentsDirty_ = true;
        ++componentsVersion_;
    }
    for (int h = 0; h < Component::kStepHookCount; ++h) {
        if (c.hookSlot_[h] < 0) continue;
        hooks_[h][static_cast<size_t>(c.hookSlot_[h])] = {};
        c.hookSlot_[h] = -1;
        componentsDirty_ = true;
    }
}

// During a hook pass it does nothing and leaves the dirty flag set, so a later call does the work.
// Order is kept: A, hole, B becomes A, B, and B's slot goes from 2 to 1.
void Engine::CompactRegistry() {
    if (!componentsDirty_ || hookDepth_ > 0) return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->registrySlot_ = static_cast<std::int32_t>(i);
    for (int h = 0; h < Component::kStepHookCount; ++h) {
        std::erase_if(hooks_[h], [](const HookEntry& e) { return e.component() == nullptr; });
        for (size_t i = 0; i < hooks_[h].size(); ++i)
            hooks_[h][i].component()->hookSlot_[h] = static_cast<std::int32_t>(i);
    }
    componentsDirty_ = false;
}

bool Engine::Visible(const Component& c, bool includeInactive) {
    // A tree still being built (a chunk made ahead of need) is not in the world yet.
    if (c.IsBeingDestroyed() || !c.object().placed_) return false;
    return includeInactive || c.object().activeInHierarchy();
}

// ---- objects -----------------------------------------------------------------------------------

Object* Engine::CreateUnplacedObject(std::string name) {
    // Each object has its own allocation, so its address stays the same when the list grows.
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    return objects_.back().get();
}

Object* Engine::CreateObject(std::string name, Transform* parent) {
    Object* o = CreateUnplacedObject(std::move(name));
    if (parent)
        o->transform().SetParent(parent, false);
    else
        o->scene_ = scenes_->DefaultSceneForNewObjects();
    // Comes after parenting, so activation sees the object where it belongs in the hierarchy.
    Place(*o);
    return o;
}

// ActivateHierarchy skips children that are not placed, so a descendant not yet marked would be
// left inactive.
void Engine::Place(Object& root) {
    // Mark the whole tree placed first so activation sees a complete hierarchy.
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->placed_ = true;
        for (Transform* c : o->transform().children()) stack.push_back(&c->object());
    }
    root.RefreshActiveInHierarchy();
}

// An object's own components come alive before its children's. Unplaced children are passed over
// and wait for their own Place.
void Engine::ActivateHierarchy(Object& object) {
    object.activeInHierarchy_ = true;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < object.components_.size(); ++i) ActivateComponent(*object.components_[i]);
    if (!object.activeInHierarchy_) return;  // a hook deactivated it again
    for (size_t i = 0; i < object.transform().children().size(); ++i) {
        Object& child = object.transform().children()[i]->object();
        if (child.placed_) child.RefreshActiveInHierarchy();
    }
}

void Engine::DeactivateHierarchy(Object& object) {
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Pairs each enable with one OnDisable. The flag is cleared before the hook runs, so a
        // nested deactivation does not call it twice. Routines end for good here, while delayed
        // calls are kept.
        if (c.enableCalled_) {
            c.enableCalled_ = false;
            RefreshDispatch(c);
            StopRoutines(c, {});
            c.OnDisable();
        }
    }
    for (size_t i = 0; i < object.transform().children().size(); ++i) {
        Object& child = object.transform().children()[i]->object();
        if (child.activeInHierarchy_) DeactivateHierarchy(child);
    }
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    if (object->parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; \"{}\" has a parent", object->name());
        return;
    }
    object->scene_ = scenes_->KeptScene();
}

// A plain name matches an active object at any depth; "Body/Gun" looks for a root named "Body" and
// hands "Gun" to its transform. If that path fails, the search goes on to other roots of the same
// name. Among duplicates the first in objects_ wins, and ReleaseObject reorders that list, so do
// not rely on creation order.
Object* Engine::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o->activeInHierarchy_ || o->destroyRequested_ || o->name() != head) continue;
        if (slash == std::string_view::npos) return o.get();
        if (o->parent()) continue;
        if (Transform* t = o->transform().Find(name.substr(slash + 1)); t && t->object().activeInHierarchy_)
            return &t->object();
    }
    return nullptr;
}

Object* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag() == tag) return o.get();
    return nullptr;
}

// The result follows the order of objects_, which changes as objects are released.
std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyRequested_ && o->tag() == tag) out.push_back(o.get());
    return out;
}

// ---- destroying --------------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->destroyRequested_) return;
    if (delay > 0) {
        // Not marked yet: the object stays fully live until the delay is over. The delay counts
        // game time, so it stands still at a time scale of 0.
        delayedDestroys_.push_back({Ref<Object>(object), {}, clock_.time + delay});
        return;
    }
    // The whole subtree is marked at once so its step hooks can be switched off, but only the top
    // object is queued, since DestroyNow takes the children with it.
    MarkDestroyRequested(*object);
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component, float delay) {
    if (!component || component->destroyed_) return;
    if (delay > 0) {
        delayedDestroys_.push_back({{}, Ref<Component>(component), clock_.time + delay});
        return;
    }
    component->destroyed_ = true;
    RefreshDispatch(*component);
    componentDestroyQueue_.emplace_back(component);
}

void Engine::MarkDestroyRequested(Object& object) {
    object.destroyRequested_ = true;
    for (auto& c : object.components_) {
        c->destroyed_ = true;
        RefreshDispatch(*c);
    }
    for (Transform* t : object.transform().children()) MarkDestroyRequested(t->object());
}

void Engine::ProcessDestroys() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].time <= clock_.time + 1e-6) {
            // Copied out because the erase below removes the entry it came from. The index stays
            // put, as the next entry moves into this place.
            DelayedDestroy d = delayedDestroys_[i];
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            if (Object* o = d.object.Get()) Destroy(o);
            if (Component* c = d.component.Get()) Destroy(c);
        } else {
            ++i;
        }
    }
    // Hooks that run here may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Taken out of the member so that requests made by hooks gather in a fresh queue for the
        // next turn. Refs guard against repeats: if a parent and its child are both queued,
        // freeing the parent first makes the child's Ref null.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objs)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
    CompactRegistry();
}

void Engine::DestroyComponentNow(Component& c) {
    c.destroyed_ = true;
    StopRoutines(c, {});
    CancelInvokes(c, {});
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        RefreshDispatch(c);
        c.OnDisable();
    }
    // OnDestroy runs only for a component whose creation was carried through, and after OnDisable.
    if (c.created_) c.OnDestroy();
    Object& owner = c.object();
    auto it = std::find_if(owner.components_.begin(), owner.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    // The registry and step lists hold plain pointers, so they must let go before the erase frees
    // the component. The reference c is dead after that.
    Unregister(c);
    if (it != owner.components_.end()) owner.components_.erase(it);  // frees the component
}

// Each child ends in ReleaseObject, which detaches it from this object; that is what makes the
// loop over children finish.
void Engine::DestroyNow(Object& object) {
    // Children go before their parent.
    while (!object.transform().children().empty()) DestroyNow(object.transform().children().back()->object());
    for (auto& c : object.components_) {
        StopRoutines(*c, {});
        CancelInvokes(*c, {});
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            RefreshDispatch(*c);
            c->OnDisable();
        }
    }
    // A separate pass, so every component of the object has been disabled before the first
    // OnDestroy runs.
    for (size_t i = 0; i < object.components_.size(); ++i)
        if (object.components_[i]->created_) object.components_[i]->OnDestroy();
    ReleaseObject(object);
}

void Engine::ReleaseObject(Object& object) {
    object.transform().SetParent(nullptr, true);
    object.activeInHierarchy_ = false;
    for (auto& c : object.components_) Unregister(*c);
    // From the back: teardown releases the newest objects first, and so do most destroys in flight.
    auto it =
        std::find_if(objects_.rbegin(), objects_.rend(), [&](const auto& p) { return p.get() == &object; });
    if (it == objects_.rend()) return;
    // Held in a local so the object outlives the list surgery. The last object fills the gap,
    // which avoids shifting the rest but changes the order. If this is the last one, both names
    // mean the same emptied slot, which is then popped.
    std::unique_ptr<Object> owned = std::move(*it);
    *it = std::move(objects_.back());
    objects_.pop_back();
    // owned goes out of scope here: components and the object are freed, every Ref now answers null.
}

// ---- routines and delayed calls ----------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, std::string name, Routine routine) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = ++nextRoutineId_;
    entry->owner = Ref<Component>(&owner);
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    // The body runs at once up to its first wait and may start further routines, which can move
    // the vector but not the entry.
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    // Keeps CompactRoutines from freeing an entry whose body is still on the call stack.
    ++routineDepth_;
    raw->routine.Begin();
    --routineDepth_;
    return {raw->id};
}

// Marks only; an empty name matches each routine of the owner.
void Engine::StopRoutines(Component& owner, std::string_view name) {
    for (auto& r : routines_)
        if (!r->stopped && r->owner.Get() == &owner && (name.empty() || r->name == name)) r->stopped = true;
}

void Engine::StopRoutine(int id) {
    for (auto& r : routines_)
        if (r->id == id) r->stopped = true;
}

int Engine::RunningRoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                          [](const auto& r) { return !r->stopped && !r->routine.Done(); }));
}

// Here an empty name is compared like any other, unlike in StopRoutines and IsInvoking.
bool Engine::IsRoutineRunning(const Component& owner, std::string_view name) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const auto& r) {
        return !r->stopped && !r->routine.Done() && r->owner.Get() == &owner && r->name == name;
    });
}

// Decides whether a wait ends in this phase. The setFrame test makes even a wait of 0 seconds last
// until a later frame.
static bool WaitIsOver(const RoutineWait& w, RoutineWait::Kind phase, const Clock& c) {
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None:
            return true;
        case K::EndOfFrame:
            // No frame test: a wait set during the update ends in the same frame. One set again
            // while resuming lasts until the next frame, as each routine is visited once per pass.
            return phase == K::EndOfFrame;
        case K::FixedStep:
            return phase == K::FixedStep && c.fixedStepCount > w.setFixedStep;
        case K::NextFrame:
            return phase == K::Seconds && c.frameCount > w.setFrame;
        case K::Seconds:
            return phase == K::Seconds && c.frameCount > w.setFrame && c.time + 1e-6 >= w.untilTime;
        case K::Until:
            // The condition is tested last, so it is called only in the right phase and on a later
            // frame. A wait without a condition does not end.
            return phase == K::Seconds && c.frameCount > w.setFrame && w.condition && w.condition();
    }
    return false;
}

void Engine::ResumeRoutines(RoutineWait::Kind phase) {
    // Routines started during the pass are not visited until a later one.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* r = routines_[i].get();
        if (r->stopped || r->routine.Done()) continue;
        Component* owner = r->owner.Get();
        // A routine found with its owner gone or disabled is ended, not paused; enabling the owner
        // again does not bring it back.
        if (!owner || !owner->IsActiveAndEnabled()) {
            r->stopped = true;
            continue;
        }
        RoutineRoot& root = r->routine.Root();
        if (!WaitIsOver(root.wait, phase, clock_)) continue;
        // Cleared before resuming, because the body may stamp its next wait here and a later clear
        // would wipe it.
        root.wait = {};
        ++routineDepth_;
        root.leaf.resume();
        --routineDepth_;
    }
}

// While a routine body is on the stack nothing is freed; the marks stay for a later call.
void Engine::CompactRoutines() {
    if (routineDepth_ > 0) return;
    std::erase_if(routines_, [](const auto& r) { return r->stopped || r->routine.Done(); });
    std::erase_if(invokes_, [](const auto& i) { return i->cancelled; });
}

void Engine::AddInvoke(Component& owner, std::string name, double delay, double repeat,
                       std::function<void()> call) {
    auto e = std::make_unique<InvokeEntry>();
    e->owner = Ref<Component>(&owner);
    e->name = std::move(name);
    // A negative delay counts as 0.
    e->time = clock_.time + std::max(0.0, delay);
    e->repeat = repeat;
    e->call = std::move(call);
    invokes_.push_back(std::move(e));
}

// Marks only, since RunInvokes may be walking the list when a call cancels itself or another.
void Engine::CancelInvokes(Component& owner, std::string_view name) {
    for (auto& i : invokes_)
        if (i->owner.Get() == &owner && (name.empty() || i->name == name)) i->cancelled = true;
}

bool Engine::IsInvoking(const Component& owner, std::string_view name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const auto& i) {
        return !i->cancelled && i->owner.Get() == &owner && (name.empty() || i->name == name);
    });
}

void Engine::RunInvokes() {
    // Calls added during the pass wait for the next frame, even with no delay.
    const size_t n = invokes_.size();
    for (size_t k = 0; k < n; ++k) {
        InvokeEntry* i = invokes_[k].get();
        if (i->cancelled || i->time > clock_.time + 1e-6) continue;
        Component* owner = i->owner.Get();
        // Only an owner that is gone or being destroyed cancels the call; a disabled one still
        // gets it.
        if (!owner || owner->IsBeingDestroyed()) {
            i->cancelled = true;
            continue;
        }
        // The next time is counted from the due time, so late frames cause no drift. Due at 1.0
        // with a repeat of 0.1, a frame at 1.25 calls once and moves it to 1.1; the missed calls
        // follow one per frame. Done before the call, so a cancel from inside it sticks.
        if (i->repeat > 0)
            i->time += i->repeat;
        else
            i->cancelled = true;
        auto call = i->call;  // the call may add invokes and move the vector
        call();
    }
}

}  // namespace brisal
