/*
 * Runs a state machine over a shared, read-only controller and writes the current state's pose to
 * child objects. Each animator keeps its own state index, play time, trigger and bool flags, and
 * the objects its tracks move. The controller is loaded on demand, which also sizes the flags and
 * binds the targets, so the mutating calls go through that step first. Each frame moves the time
 * on, then either takes one transition, which poses the new state at its start, or poses the
 * current state.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/AnimationLibrary.h"

namespace brisal {
namespace {

// GetCurrentStateName returns a reference, so the empty answer needs storage that outlives the
// call.
const std::string kNoState;

}  // namespace

void Animator::OnCreate() {
    EnsureController();
}

// The flags are cleared here because an already loaded controller keeps the values they had before
// the animator was disabled.
void Animator::OnEnable() {
    if (!EnsureController()) return;
    std::fill(triggers_.begin(), triggers_.end(), 0);
    std::fill(bools_.begin(), bools_.end(), 0);
    Enter(controller_->defaultState());
}

void Animator::OnUpdate() {
    Advance(Time::deltaTime());
}

// Loads again only when the controller path has changed. A failed load is remembered as well, so
// later calls return false without another try or log line. After a reload no state is current
// until Play or OnEnable enters one.
bool Animator::EnsureController() {
    if (loaded_ && loadedPath_ == controller) return controller_ != nullptr;
    loaded_ = true;
    loadedPath_ = controller;
    controller_.reset();
    state_ = -1;
    if (controller.empty()) {
        Log::Warning("Animator on {}: no controller is set; it does nothing", name());
        return false;
    }
    controller_ = AnimationLibrary::Controller(controller);
    if (!controller_) return false;
    triggers_.assign(controller_->triggers().size(), 0);
    bools_.assign(controller_->bools().size(), 0);
    Bind();
    return true;
}

// Builds targets_ in the same order as the controller's states and their tracks, since Apply looks
// targets up by those indices.
void Animator::Bind() {
    targets_.clear();
    for (const auto& state : controller_->states()) {
        auto& targets = targets_.emplace_back();
        for (const AnimationTrack& track : state.clip->tracks) {
            Transform* t = track.path.empty() ? &transform() : transform().Find(track.path);
            if (!t && controller_->FirstReport("child", track.path))
                Log::Warning("Animator on {} ({}): no child \"{}\" to animate; its tracks are skipped",
                             name(), controller_->path(), track.path);
            // A missing child still takes a slot, or every later track would move the wrong
            // object.
            targets.emplace_back(t ? &t->object() : nullptr);
        }
    }
}

const AnimatorController::State* Animator::Current() const {
    if (!controller_ || state_ < 0) return nullptr;
    return &controller_->states()[static_cast<size_t>(state_)];
}

void Animator::Play(std::string_view stateName) {
    if (!EnsureController()) return;
    const int index = controller_->FindState(stateName);
    if (index < 0) {
        if (controller_->FirstReport("state", stateName))
            Log::Warning("Animator on {} ({}): no state named \"{}\"", name(), controller_->path(),
                         stateName);
        return;
    }
    Enter(index);
}

// Only raises the flag, and the next Advance acts on it. It stays up until a transition uses it,
// ResetTrigger lowers it or the animator is enabled again.
void Animator::SetTrigger(std::string_view triggerName) {
    if (!EnsureController()) return;
    const int index = controller_->FindTrigger(triggerName);
    if (index < 0) {
        if (controller_->FirstReport("trigger", triggerName))
            Log::Warning("Animator on {} ({}): no trigger named \"{}\"", name(), controller_->path(),
                         triggerName);
        return;
    }
    triggers_[static_cast<size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view triggerName) {
    if (!EnsureController()) return;
    const int index = controller_->FindTrigger(triggerName);
    if (index >= 0)
        triggers_[static_cast<size_t>(index)] = 0;
    else if (controller_->FirstReport("trigger", triggerName))
        Log::Warning("Animator on {} ({}): no trigger named \"{}\"", name(), controller_->path(),
                     triggerName);
}

void Animator::SetBool(std::string_view boolName, bool value) {
    if (!EnsureController()) return;
    const int index = controller_->FindBool(boolName);
    if (index < 0) {
        if (controller_->FirstReport("bool", boolName))
            Log::Warning("Animator on {} ({}): no bool named \"{}\"", name(), controller_->path(), boolName);
        return;
    }
    bools_[static_cast<size_t>(index)] = value ? 1 : 0;
}

// Does not load the controller, and answers false for an unknown name without logging.
bool Animator::GetBool(std::string_view boolName) const {
    if (!controller_) return false;
    const int index = controller_->FindBool(boolName);
    return index >= 0 && bools_[static_cast<size_t>(index)] != 0;
}

const std::string& Animator::GetCurrentStateName() const {
    const auto* state = Current();
    return state ? state->name : kNoState;
}

float Animator::GetCurrentStateLength() const {
    const auto* state = Current();
    if (!state) return 0.f;
    // A 1.5 second clip at state speed 2 takes 0.75 seconds. The animator's own speed is left out,
    // and a state speed of 0 gives the plain clip length.
    const float stateSpeed = std::abs(state->speed);
    return stateSpeed > 0.f ? state->clip->length / stateSpeed : state->clip->length;
}

// The play time has no upper limit, so this passes 1 even for a clip that does not loop.
// Validate's demand for a length above 0 keeps the division defined.
float Animator::GetNormalizedTime() const {
    const auto* state = Current();
    return state ? time_ / state->clip->length : 0.f;
}

bool Animator::IsInState(std::string_view stateName) const {
    const auto* state = Current();
    return state && state->name == stateName;
}

void Animator::Advance(float dt) {
    const auto* state = Current();
    if (!state) return;
    // A negative speed plays backwards and stops at the start of the state.
    time_ = std::max(0.f, time_ + dt * speed * state->speed);
    // A transition has already posed the new state through Enter, so Apply runs only when none was
    // taken. Time left over from the old state is not carried across.
    if (!TryTransitions()) Apply();
}

// Transitions are tried in the state's listed order and the first whose conditions all hold wins,
// at most one per call. A negative trigger, boolParam or exitTime means that condition is not
// used.
bool Animator::TryTransitions() {
    const auto* state = Current();
    const float normalized = GetNormalizedTime();
    for (int index : state->transitions) {
        const auto& t = controller_->transitions()[static_cast<size_t>(index)];
        if (t.trigger >= 0 && !triggers_[static_cast<size_t>(t.trigger)]) continue;
        if (t.boolParam >= 0 && (bools_[static_cast<size_t>(t.boolParam)] != 0) != t.value) continue;
        if (t.exitTime >= 0.f && normalized < t.exitTime) continue;
        // The trigger is spent only once every condition has passed, so one set early waits for
        // the exit time.
        if (t.trigger >= 0) triggers_[static_cast<size_t>(t.trigger)] = 0;
        Enter(t.to);
        return true;
    }
    return false;
}

// Entering the state that is already current restarts it from 0.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.f;
    Apply();
}

void Animator::Apply() {
    const auto* state = Current();
    if (!state) return;
    const float t = state->clip->ClipTime(time_);
    const auto& targets = targets_[static_cast<size_t>(state_)];
    for (size_t i = 0; i < state->clip->tracks.size(); ++i) {
        // The Ref gives null for a child that was never found, and its track is skipped.
        Object* target = targets[i].Get();
        if (!target) continue;
        const AnimationTrack& track = state->clip->tracks[i];
        const Vec3 v = track.Sample(t);
        Transform& tr = target->transform();
        switch (track.target) {
            case AnimatedProperty::Position:
                tr.SetLocalPosition(v);
                break;
            case AnimatedProperty::Rotation:
                // The angles were blended one by one, so halfway from 350 to 10 degrees is 180,
                // the long way round.
                tr.SetLocalEulerAngles(v);
                break;
            case AnimatedProperty::Scale:
                tr.SetLocalScale(v);
                break;
            case AnimatedProperty::Active:
                // This runs every frame, so SetActive is called only when the flag really changes.
                if (target->activeSelf() != (v.x >= 0.5f)) target->SetActive(v.x >= 0.5f);
                break;
        }
    }
}

}  // namespace brisal
