/*
 * Keeps running tweens in one vector and advances them at the start of each frame. The public
 * starters fill in a Tween and pass it to Add, which checks it and returns a handle holding only
 * the system and an id. Each pass of Advance adds time, captures the start value once the delay is
 * over, applies the eased value and runs the completion callback. Setters and callbacks may start
 * or kill tweens in the middle of a pass, so killing only marks an entry, and marked entries are
 * erased when the pass ends.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace brisal {

bool TweenHandle::IsActive() const {
    // The stored pointer is compared with the current engine's system before it is followed, so a
    // handle that outlives its engine reads as inactive.
    return system_ && Engine::Current() && Engine::Get().GetSystem<TweenSystem>() == system_ &&
           system_->Find(id_);
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> done) {
    if (IsActive()) system_->Find(id_)->onComplete = std::move(done);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The delay counts from the tween's creation, because elapsed includes it; a negative or
    // non-finite delay becomes 0.
    if (IsActive()) system_->Find(id_)->delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (IsActive()) system_->Find(id_)->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (IsActive()) system_->Find(id_)->unscaled = unscaled;
    return *this;
}

void TweenHandle::Kill() {
    if (IsActive()) system_->Kill(id_);
}

void TweenSystem::OnFrameStart() {
    const Clock& c = Engine::Get().clock();
    Advance(c.deltaTime, c.unscaledDeltaTime);
}

TweenSystem::Tween* TweenSystem::Find(int id) {
    // Killed entries stay in the vector until the next Advance erases them, so they must be
    // skipped here. The pointer returned is good only until the vector grows or is erased from.
    for (Tween& t : tweens_)
        if (t.id == id && !t.killed) return &t;
    return nullptr;
}

TweenHandle TweenSystem::Add(Tween t, Object* o, const char* what) {
    if (t.hasTarget && (!o || o->IsBeingDestroyed())) {
        Log::Warning("Tween: {} of an object that no longer exists; ignored", what);
        return {};
    }
    if (!std::isfinite(t.duration) || t.duration < 0) {
        Log::Warning("Tween: {} with duration {}; it ends at once", what, t.duration);
        // The tween is still added: it jumps to its target and completes in the next Advance, not
        // inside this call.
        t.duration = 0;
    }
    // Both targets are checked whatever the kind; the one a tween does not use keeps its finite
    // default.
    if (!IsFinite(t.to) || !std::isfinite(t.qTo.w) || !std::isfinite(t.qTo.x) || !std::isfinite(t.qTo.y) ||
        !std::isfinite(t.qTo.z)) {
        Log::Warning("Tween: {} to a target that is not a number; ignored", what);
        return {};
    }
    // Ids start at 1 and are not reused when tweens end, so an old handle does not come to refer
    // to a newer tween.
    t.id = ++nextId_;
    if (o) t.target = Ref<Object>(o);
    tweens_.push_back(std::move(t));
    return {this, nextId_};
}

// A tween of an object's transform towards a target; the caller fills in the target itself.
TweenSystem::Tween TweenSystem::TransformTween(Kind kind, float duration, Ease ease) {
    Tween t;
    t.kind = kind;
    t.hasTarget = true;
    t.duration = duration;
    t.ease = ease;
    return t;
}

TweenHandle TweenSystem::Move(Object* o, const Vec3& target, float duration, Ease ease) {
    Tween t = TransformTween(Kind::Position, duration, ease);
    t.to = target;
    return Add(std::move(t), o, "move");
}

TweenHandle TweenSystem::MoveLocal(Object* o, const Vec3& target, float duration, Ease ease) {
    Tween t = TransformTween(Kind::LocalPosition, duration, ease);
    t.to = target;
    return Add(std::move(t), o, "local move");
}

TweenHandle TweenSystem::MoveAxis(Object* o, Axis axis, float target, float duration, Ease ease, bool local) {
    Tween t = TransformTween(local ? Kind::LocalAxis : Kind::Axis, duration, ease);
    t.axis = static_cast<int>(axis);
    // The value fills all three components, and Capture does the same with the start, so Apply can
    // read v.x whichever axis is meant.
    t.to = Vec3(target);
    return Add(std::move(t), o, "coordinate move");
}

TweenHandle TweenSystem::Rotate(Object* o, const Quat& target, float duration, Ease ease) {
    Tween t = TransformTween(Kind::Rotation, duration, ease);
    t.qTo = glm::normalize(target);
    return Add(std::move(t), o, "rotation");
}

TweenHandle TweenSystem::Scale(Object* o, const Vec3& target, float duration, Ease ease) {
    Tween t = TransformTween(Kind::Scale, duration, ease);
    t.to = target;
    return Add(std::move(t), o, "scale");
}

TweenHandle TweenSystem::Float(float from, float to, float duration, std::function<void(float)> setter,
                               Ease ease, Object* owner) {
    if (!setter) {
        Log::Warning("Tween: float tween without a setter; ignored");
        return {};
    }
    Tween t;
    t.kind = Kind::Float;
    t.hasTarget = owner != nullptr;
    t.from = Vec3(from);
    t.to = Vec3(to);
    t.duration = duration;
    t.ease = ease;
    t.setter = std::move(setter);
    // The start value comes from the caller, so Advance has nothing to capture.
    t.started = true;
    if (!std::isfinite(from)) {
        Log::Warning("Tween: float tween from a value that is not a number; ignored");
        return {};
    }
    return Add(std::move(t), owner, "float tween");
}

// Runs when the delay is over, not when the tween is made, so a tween queued behind a delay starts
// from wherever the object has got to by then.
void TweenSystem::Capture(Tween& t) {
    Object* o = t.target.Get();
    if (!o) return;
    Transform& tr = o->transform();
    switch (t.kind) {
        case Kind::Position:
            t.from = tr.position();
            break;
        case Kind::LocalPosition:
            t.from = tr.localPosition();
            break;
        case Kind::Axis:
            t.from = Vec3(tr.position()[t.axis]);
            break;
        case Kind::LocalAxis:
            t.from = Vec3(tr.localPosition()[t.axis]);
            break;
        case Kind::Rotation:
            t.qFrom = tr.rotation();
            break;
        case Kind::Scale:
            t.from = tr.localScale();
            break;
        case Kind::Float:
            break;
    }
}

void TweenSystem::Apply(size_t index, float e) {
    Tween& t = tweens_[index];
    if (t.kind == Kind::Float) {
        // Growing the vector would move the Tween, and with it the function being run, so a copy
        // is called.
        auto setter = t.setter;  // the setter may start tweens and move the vector
        setter(t.from.x + (t.to.x - t.from.x) * e);
        return;
    }
    Object* o = t.target.Get();
    if (!o) return;
    Transform& tr = o->transform();
    const Vec3 v = t.from + (t.to - t.from) * e;
    switch (t.kind) {
        case Kind::Position:
            tr.SetPosition(v);
            break;
        case Kind::LocalPosition:
            tr.SetLocalPosition(v);
            break;
        case Kind::Axis: {
            // The position is read afresh so that only this coordinate is overwritten and changes
            // made elsewhere to the other two survive.
            Vec3 p = tr.position();
            p[t.axis] = v.x;
            tr.SetPosition(p);
            break;
        }
        case Kind::LocalAxis: {
            Vec3 p = tr.localPosition();
            p[t.axis] = v.x;
            tr.SetLocalPosition(p);
            break;
        }
        case Kind::Rotation:
            tr.SetRotation(glm::slerp(t.qFrom, t.qTo, e));
            break;
        case Kind::Scale:
            tr.SetLocalScale(v);
            break;
        case Kind::Float:
            break;
    }
}

void TweenSystem::Advance(float dt, float unscaledDt) {
    // Goes by index and rereads the size because callbacks can append. A tween started by a
    // callback is therefore reached in this same pass and gets this frame's time too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.killed) continue;
        // A tween dies with its object.
        if (t.hasTarget && (!t.target.Get() || t.target->IsBeingDestroyed())) {
            t.killed = true;
            continue;
        }
        t.elapsed += t.unscaled ? unscaledDt : dt;
        if (t.elapsed < t.delay) continue;
        if (!t.started) {
            Capture(t);
            t.started = true;
        }
        // With delay 0.2, duration 0.5 and elapsed 0.45, p is 0.25 / 0.5 = 0.5. A zero duration
        // gives 1 at once, avoiding a division by zero.
        const float p = t.duration > 0 ? std::min(1.f, (t.elapsed - t.delay) / t.duration) : 1.f;
        Apply(i, ApplyEase(t.ease, p));
        // Apply may have moved the vector, so t must not be used from here on. The second test is
        // for a setter that killed its own tween, whose onComplete must then not run.
        if (p >= 1 && !tweens_[i].killed) {
            tweens_[i].killed = true;
            // Marked killed and moved out before the call: the callback finds its handle inactive,
            // and tweens it adds cannot move the function while it runs.
            auto done = std::move(tweens_[i].onComplete);
            if (done) done();
        }
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.killed; });
}

void TweenSystem::Kill(int id) {
    // Only marks the entry, so it can be called from inside a setter or callback during Advance;
    // onComplete is not run.
    if (Tween* t = Find(id)) t->killed = true;
}

int TweenSystem::KillAll(const Object* o, bool complete) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Float tweens without an owner have no target and are left running, even when o is null.
        if (tweens_[i].killed || !tweens_[i].hasTarget || tweens_[i].target.Get() != o) continue;
        if (complete) {
            if (!tweens_[i].started) Capture(tweens_[i]);
            // Goes straight to the end value, past delay and ease. The setter of a float tween is
            // called, but onComplete is not.
            Apply(i, 1.f);
        }
        tweens_[i].killed = true;
        ++n;
    }
    return n;
}

bool TweenSystem::IsTweening(const Object* o) const {
    // A tween still waiting out its delay counts as well.
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return !t.killed && t.hasTarget && t.target.Get() == o; });
}

int TweenSystem::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.killed; }));
}

TweenSystem& InstallTweens(Engine& engine) {
    // Returns the installed system if there is one, so repeated calls share the same tweens.
    if (TweenSystem* existing = engine.GetSystem<TweenSystem>()) return *existing;
    return *engine.AddSystem(std::make_unique<TweenSystem>());
}

TweenSystem& Tweens() {
    return InstallTweens(Engine::Get());
}

}  // namespace brisal
