#pragma once
// Registers the hazard components (mines, orbs, silos, zappers) and their template fields.

namespace brisal {

void RegisterHazardsTypes();

}  // namespace brisal
