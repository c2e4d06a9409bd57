#pragma once
// Registers the weapon components and their template fields.

namespace brisal {

void RegisterWeaponsTypes();

}  // namespace brisal
