/*
 * Drives an object along a path by keeping a single distance, which each frame's step moves and
 * Place turns into a position and, if asked, a rotation. Start decides whether the object first
 * travels straight to that distance or is put there at once. While it approaches, the distance
 * stands still; after that Advance applies the loop mode. The path is looked up again through its
 * reference every frame, so a path that goes away ends the motion.
 */
#include "platform/tween/PathFollower.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/tween/WaypointPath.h"

namespace brisal {

void PathFollower::SetPath(WaypointPath* p) {
    path_ = Ref<WaypointPath>(p);
    distance_ = 0;
    direction_ = 1;
    // A new path counts as never started, so moveToPathStart applies to it again.
    everStarted_ = false;
}

bool PathFollower::SetPath(std::string_view name) {
    WaypointPath* p = WaypointPath::Find(name);
    if (!p) {
        Log::Warning("PathFollower on \"{}\": no path named \"{}\"", object().name(), name);
        return false;
    }
    SetPath(p);
    return true;
}

void PathFollower::Start() {
    if (!HasPath()) {
        Log::Warning("PathFollower on \"{}\": started without a path", object().name());
        return;
    }
    // A requested return serves one start only; distance_ is left alone here, so a stopped
    // follower resumes where it was.
    const bool approach = returnFirst_ || (!everStarted_ && moveToPathStart);
    returnFirst_ = false;
    everStarted_ = true;
    moving_ = true;
    approaching_ = approach;
    if (!approach) Place();
}

void PathFollower::Stop() {
    moving_ = false;
    approaching_ = false;
}

void PathFollower::OnStart() {
    if (playOnStart && !pathName.empty() && SetPath(pathName)) Start();
}

void PathFollower::OnUpdate() {
    if (!moving_) return;
    if (!HasPath()) {
        moving_ = false;  // the path went away
        return;
    }
    const float step = speed * timeScale * Time::deltaTime();
    // With no time passing, as in a pause, the follower waits but still counts as moving.
    if (!std::isfinite(step) || step <= 0) return;
    if (approaching_) {
        const Vec3 target = path()->PointAt(distance_, loopMode == PathLoopMode::Loop);
        const Vec3 here = transform().position();
        const float gap = glm::distance(here, target);
        if (gap <= step) {
            approaching_ = false;
            // What is left of the step is spent on the path, so arriving costs no time: a step of
            // 0.5 over a gap of 0.3 goes 0.2 along it.
            Advance(step - gap);
        } else {
            transform().SetPosition(here + (target - here) * (step / gap));
        }
        return;
    }
    Advance(step);
}

void PathFollower::Advance(float step) {
    const bool closed = loopMode == PathLoopMode::Loop;
    const float length = path()->Length(closed);
    distance_ += direction_ * step;
    switch (loopMode) {
        case PathLoopMode::Once:
            if (distance_ >= length) {
                distance_ = length;
                moving_ = false;
                Place();
                // Called last, with the follower already stopped and placed, so the callback may
                // set a new path or start again.
                if (onPathEnd) onPathEnd();
                return;
            }
            break;
        case PathLoopMode::Loop:
            if (length > 0) distance_ = std::fmod(distance_, length);
            break;
        case PathLoopMode::PingPong:
            if (length <= 0) {
                distance_ = 0;
                break;
            }
            // Reflects at the ends until the distance fits, since one long step can cross several.
            // With length 10, 25 becomes -5 and then 5, heading forward again.
            while (distance_ > length || distance_ < 0) {
                if (distance_ > length) {
                    distance_ = 2 * length - distance_;
                    direction_ = -1;
                } else {
                    distance_ = -distance_;
                    direction_ = 1;
                }
            }
            break;
    }
    Place();
}

void PathFollower::Place() {
    const bool closed = loopMode == PathLoopMode::Loop;
    transform().SetPosition(path()->PointAt(distance_, closed));
    if (orientToPath) {
        // On the way back the direction is reversed, so the object faces where it is going.
        const Vec3 d = path()->DirectionAt(distance_, closed) * static_cast<float>(direction_);
        if (glm::length(d) > 0) transform().SetRotation(LookRotation(d));
    }
}

}  // namespace brisal
