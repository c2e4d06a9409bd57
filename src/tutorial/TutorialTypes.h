#pragma once
// Registers the tutorial types.

namespace brisal {

void RegisterTutorialTypes();

}  // namespace brisal
