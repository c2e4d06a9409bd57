#pragma once
// Registers the rank table, achievement, challenge and games-service types.

namespace brisal {

void RegisterGoalsTypes();

}  // namespace brisal
