/*
 * Turns a distance into a position or direction on a polyline. Length, Segment, PointAt and
 * DirectionAt read the corners through WaypointCount and Waypoint on each call, so a moved child
 * counts at once and nothing needs rebuilding. OnEnable and OnDisable maintain the shared registry
 * that Find searches.
 */
#include "platform/tween/WaypointPath.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace brisal {
namespace {
// Enabled paths in order of enabling; each removes itself when disabled (and so when destroyed,
// which also leaves it empty when the engine is torn down).
std::vector<WaypointPath*>& Registry() {
    static std::vector<WaypointPath*> paths;
    return paths;
}
}  // namespace

const std::string& WaypointPath::pathName() const {
    return pathName_.empty() ? object().name() : pathName_;
}

void WaypointPath::SetPathName(std::string name) {
    pathName_ = std::move(name);
    // A non-empty registeredAs_ marks an enabled path, so Find sees the new name at once; a
    // disabled path takes it up in OnEnable.
    if (!registeredAs_.empty()) registeredAs_ = pathName();
}

int WaypointPath::WaypointCount() const {
    const int children = transform().childCount();
    return children > 0 ? children : static_cast<int>(points_.size());
}

// Out-of-range indices give the first or last waypoint, and a path without any gives the object's
// own position.
Vec3 WaypointPath::Waypoint(int index) const {
    const int children = transform().childCount();
    if (children > 0) return transform().GetChild(std::clamp(index, 0, children - 1))->position();
    if (points_.empty()) return transform().position();
    return transform().TransformPoint(points_[std::clamp(index, 0, static_cast<int>(points_.size()) - 1)]);
}

float WaypointPath::Length(bool closed) const {
    const int n = WaypointCount();
    float total = 0;
    for (int i = 1; i < n; ++i) total += glm::distance(Waypoint(i - 1), Waypoint(i));
    if (closed && n > 1) total += glm::distance(Waypoint(n - 1), Waypoint(0));
    return total;
}

// The segment holding the distance; distance becomes the offset into it.
int WaypointPath::Segment(float& distance, bool closed) const {
    const int n = WaypointCount();
    const int segments = closed ? n : n - 1;
    const float length = Length(closed);
    // The second fmod brings negative distances into range: with length 10, -3 becomes 7 and 23
    // becomes 3.
    if (closed && length > 0) distance = std::fmod(std::fmod(distance, length) + length, length);
    distance = std::clamp(distance, 0.f, length);
    for (int i = 0; i < segments; ++i) {
        const float l = glm::distance(Waypoint(i), Waypoint((i + 1) % n));
        // The last segment takes whatever is left, so rounding in the subtractions cannot run past
        // the end. With corners at 0, 4 and 10 on a line, distance 7 gives segment 1 and offset 3.
        if (distance <= l || i == segments - 1) return i;
        distance -= l;
    }
    return 0;
}

Vec3 WaypointPath::PointAt(float distance, bool closed) const {
    const int n = WaypointCount();
    if (n < 2) return Waypoint(0);
    const int i = Segment(distance, closed);
    const Vec3 a = Waypoint(i), b = Waypoint((i + 1) % n);
    const float l = glm::distance(a, b);
    // Coinciding waypoints give a segment of length 0, which must not be divided by.
    return l > 0 ? a + (b - a) * std::min(1.f, distance / l) : a;
}

Vec3 WaypointPath::DirectionAt(float distance, bool closed) const {
    const int n = WaypointCount();
    if (n < 2) return Vec3(0.f);
    const int i = Segment(distance, closed);
    const Vec3 d = Waypoint((i + 1) % n) - Waypoint(i);
    const float l = glm::length(d);
    return l > 0 ? d / l : Vec3(0.f);
}

WaypointPath* WaypointPath::Find(std::string_view name) {
    auto& paths = Registry();
    // Searching from the back makes the path enabled last win among equal names.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        if ((*it)->registeredAs_ == name) return *it;
    return nullptr;
}

void WaypointPath::OnEnable() {
    registeredAs_ = pathName();
    if (WaypointCount() == 0)
        Log::Warning("WaypointPath \"{}\": no waypoints (no children and no points)", registeredAs_);
    Registry().push_back(this);
}

void WaypointPath::OnDisable() {
    std::erase(Registry(), this);
    registeredAs_.clear();
}

}  // namespace brisal
