#pragma once

namespace brisal {

// Registers WaypointPath and PathFollower and their template fields.
void RegisterTweenTypes();

}  // namespace brisal
