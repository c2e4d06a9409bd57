#pragma once
// A patrol path made from its template where a mover stands, for the mover's own follower: the
// saucers' and the orbs' patrols. The path stays with the chunk the mover stands in, so it goes
// when the chunk is clipped; each mover follows its own instance, even where several share a path
// template.

#include <string>

#include "platform/engine/Ref.h"

namespace brisal {

class Component;
class Object;
class PathFollower;
class WaypointPath;

// Makes the path and starts the follower on it; the instance is kept in `instance`. Null, after a
// warning naming the mover, when the template is missing or holds no path.
WaypointPath* StartOwnPath(const Component& mover, const char* kind, const std::string& pathName,
                           PathFollower& follower, Ref<Object>& instance);

}  // namespace brisal
