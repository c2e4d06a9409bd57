#pragma once
// A named path of waypoints: the world positions of its object's children in order, or, when it
// has no children, its list of points (in the object's local space). While enabled it is found by
// name; a later path of the same name hides an earlier one until it goes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace brisal {

class WaypointPath : public Component {
public:
    // Its own name field, or the object's name when that is empty.
    const std::string& pathName() const;
    void SetPathName(std::string name);
    void SetPoints(std::vector<Vec3> localPoints) { points_ = std::move(localPoints); }

    int WaypointCount() const;
    Vec3 Waypoint(int index) const;  // world position
    // Length along the waypoints; closed adds the way from the last back to the first.
    float Length(bool closed = false) const;
    // The point at a distance along the path (clamped, or wrapped when closed).
    Vec3 PointAt(float distance, bool closed = false) const;
    // Unit direction of the path at that distance (zero for a path without length).
    Vec3 DirectionAt(float distance, bool closed = false) const;

    // The enabled path registered under a name, or null.
    static WaypointPath* Find(std::string_view name);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterTweenTypes();
    int Segment(float& distance, bool closed) const;
    std::string pathName_;
    std::vector<Vec3> points_;
    std::string registeredAs_;
};

}  // namespace brisal
