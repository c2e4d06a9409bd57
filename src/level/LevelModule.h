#pragma once
// The level subsystem's component types (generator, segments, chunks, spawn points and obstacles),
// registered once at start-up so templates can name them and set their fields.

namespace brisal {

void RegisterLevelTypes();

}  // namespace brisal
