/*
 * Tells the type registry the names of the two path components and of the fields that can be set
 * through it.
 */
#include "platform/tween/TweenTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/tween/PathFollower.h"
#include "platform/tween/WaypointPath.h"

namespace brisal {

void RegisterTweenTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<WaypointPath>("WaypointPath")
        .Field("pathName", &WaypointPath::pathName_)
        .Field("points", &WaypointPath::points_);
    // onPathEnd is not registered, so it has to be set from code.
    r.Component<PathFollower>("PathFollower")
        .Field("pathName", &PathFollower::pathName)
        .Field("speed", &PathFollower::speed)
        .Field("timeScale", &PathFollower::timeScale)
        .Field("loopMode", &PathFollower::loopMode)
        .Field("moveToPathStart", &PathFollower::moveToPathStart)
        .Field("orientToPath", &PathFollower::orientToPath)
        .Field("playOnStart", &PathFollower::playOnStart);
}

}  // namespace brisal
