#pragma once
// Registers the animal-rescue types.

namespace brisal {

void RegisterAnimalsTypes();

}  // namespace brisal
