#pragma once
// Tweens: move, turn or scale an object (or move one coordinate of it) to a target over a
// duration with an ease, or drive any float through a setter (UI fades and slides). A tween
// belongs to its object and dies with it; Kill stops one, KillAll every tween of an object.
// Tweens advance at the start of each frame by that frame's game time (or unscaled time).
//
//   Tweens().Move(rack, target, 0.5f, Ease::CubicOut).OnComplete([&] { StartShooting(); });
//   Tweens().Float(1, 0, 0.01f, [&](float a) { banner.SetAlpha(a); }, Ease::Linear, bannerObject);

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"

namespace brisal {

class Engine;
class Object;
class TweenSystem;

// Refers to a tween by id; every call is a no-op once the tween has finished or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, int id) : system_(system), id_(id) {}
    explicit operator bool() const { return IsActive(); }
    bool IsActive() const;
    TweenHandle& OnComplete(std::function<void()> done);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // Runs on the unscaled clock (menus while the game is paused).
    TweenHandle& SetUnscaled(bool unscaled = true);
    void Kill();
    int id() const { return id_; }

private:
    TweenSystem* system_ = nullptr;
    int id_ = 0;
};

enum class Axis { X = 0, Y = 1, Z = 2 };

class TweenSystem : public EngineSystem {
public:
    void OnFrameStart() override;
    // Advances every tween; OnFrameStart calls it with the frame's times.
    void Advance(float dt, float unscaledDt);

    TweenHandle Move(Object* o, const Vec3& worldTarget, float duration, Ease ease = Ease::Linear);
    TweenHandle MoveLocal(Object* o, const Vec3& localTarget, float duration, Ease ease = Ease::Linear);
    // One coordinate only; the others stay free for other code to change meanwhile.
    TweenHandle MoveAxis(Object* o, Axis axis, float target, float duration, Ease ease = Ease::Linear,
                         bool local = false);
    TweenHandle Rotate(Object* o, const Quat& worldTarget, float duration, Ease ease = Ease::Linear);
    TweenHandle Scale(Object* o, const Vec3& localTarget, float duration, Ease ease = Ease::Linear);
    // Calls setter with values from `from` to `to`. With an owner, it dies with the owner.
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter,
                      Ease ease = Ease::Linear, Object* owner = nullptr);

    void Kill(int id);
    // Kills every tween of the object; with complete, they first jump to their end values.
    int KillAll(const Object* o, bool complete = false);
    bool IsTweening(const Object* o) const;
    int ActiveCount() const;

private:
    friend class TweenHandle;
    enum class Kind { Position, LocalPosition, Axis, LocalAxis, Rotation, Scale, Float };
    struct Tween {
        int id = 0;
        Kind kind = Kind::Float;
        Ref<Object> target;
        bool hasTarget = false;
        Vec3 from{0.f}, to{0.f};
        Quat qFrom{1, 0, 0, 0}, qTo{1, 0, 0, 0};
        int axis = 0;
        float duration = 0, delay = 0, elapsed = 0;
        Ease ease = Ease::Linear;
        bool unscaled = false, started = false, killed = false;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
    };
    static Tween TransformTween(Kind kind, float duration, Ease ease);
    TweenHandle Add(Tween t, Object* o, const char* what);
    Tween* Find(int id);
    void Capture(Tween& t);
    // Applies eased progress e; may call out to game code.
    void Apply(size_t index, float e);

    std::vector<Tween> tweens_;
    int nextId_ = 0;
};

TweenSystem& InstallTweens(Engine& engine);
// The current engine's tweens, installed on first use.
TweenSystem& Tweens();

}  // namespace brisal
