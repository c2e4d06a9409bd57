#pragma once
// Registers the start-up and scene-flow component and record types, so scenes, templates and
// data assets can name them.

namespace brisal {

void RegisterCoreTypes();

}  // namespace brisal
