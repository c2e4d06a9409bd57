/*
 * Turns a path template's name into a live path that the follower is already running on. The path
 * is made at the mover's position, unrotated and under the mover's parent, so it does not move
 * along with the mover.
 */
#include "enemies/OwnPath.h"

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/tween/PathFollower.h"
#include "platform/tween/WaypointPath.h"

namespace brisal {

WaypointPath* StartOwnPath(const Component& mover, const char* kind, const std::string& pathName,
                           PathFollower& follower, Ref<Object>& instance) {
    // No name means no patrol, so this returns without a warning.
    if (pathName.empty()) return nullptr;
    if (!Engine::Get().resources().Exists(pathName)) {
        Log::Warning("{} {}: no path template \"{}\"", kind, mover.name(), pathName);
        return nullptr;
    }
    const Transform& at = mover.transform();
    Object* made = Instantiate(TemplateRef(pathName), at.position(), Quat(1, 0, 0, 0), at.parent());
    WaypointPath* path = made ? made->GetComponent<WaypointPath>() : nullptr;
    if (!path) {
        // An object without a path is removed at once; `instance` and the follower are left
        // untouched.
        if (made) Destroy(made);
        return nullptr;
    }
    instance = Ref<Object>(made);
    // The follower needs its path before it is started.
    follower.SetPath(path);
    follower.Start();
    return path;
}

}  // namespace brisal
