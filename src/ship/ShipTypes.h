#pragma once
// Registers the ship's component types (ship, steering helpers, cameras, billboards) and the
// fields templates and scenes may set.

namespace brisal {

void RegisterShipTypes();

}  // namespace brisal
