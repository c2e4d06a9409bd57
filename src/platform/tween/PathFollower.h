#pragma once
// Moves its object along a waypoint path at a speed (units per second of game time) times a time
// scale (the game puts its slow-motion factor here). Once stops at the end, Loop goes on from the
// last waypoint back to the first, PingPong turns round at either end. Stopping keeps the place
// on the path; MoveBackToPath makes the next start travel in a straight line back to that place
// first (as the path's start is approached first on the first start when moveToPathStart is set;
// otherwise the object is put on the path at once).

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace brisal {

class WaypointPath;

enum class PathLoopMode { Once = 0, Loop = 1, PingPong = 2 };

class PathFollower : public Component {
public:
    void SetPath(WaypointPath* path);
    // The registered path of that name; false (with a log line) when there is none.
    bool SetPath(std::string_view name);
    WaypointPath* path() const { return path_.Get(); }
    bool HasPath() const { return path() != nullptr; }

    void Start();
    void Stop();
    void MoveBackToPath() { returnFirst_ = true; }
    bool isMoving() const { return moving_; }
    bool isReturning() const { return moving_ && approaching_; }

    float speed = 1.f;
    float timeScale = 1.f;
    PathLoopMode loopMode = PathLoopMode::Once;
    bool moveToPathStart = false;
    bool orientToPath = false;
    bool playOnStart = false;  // with pathName, starts when the component first starts
    std::string pathName;
    std::function<void()> onPathEnd;  // Once mode, at the end

    float distance() const { return distance_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Advance(float step);
    void Place();
    Ref<WaypointPath> path_;
    float distance_ = 0;
    int direction_ = 1;
    bool moving_ = false;
    bool approaching_ = false;
    bool returnFirst_ = false;
    bool everStarted_ = false;
};

}  // namespace brisal
