#pragma once
// Registers the saved-game and statistics types.

namespace brisal {

void RegisterPersistenceTypes();

}  // namespace brisal
