#pragma once
// Registers the screen components of this folder with the type registry.

namespace brisal {

void RegisterScreenTypes();

}  // namespace brisal
