#pragma once
// Registers the ship catalogue, weapon picture, player progress and legacy ship-record types.

namespace brisal {

void RegisterDataTypes();

}  // namespace brisal
