#pragma once
// Registers the enemy components and their template fields.

namespace brisal {

void RegisterEnemiesTypes();

}  // namespace brisal
