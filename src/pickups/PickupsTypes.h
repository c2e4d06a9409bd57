#pragma once
// Registers the pickup component and the pickup table's records.

namespace brisal {

void RegisterPickupsTypes();

}  // namespace brisal
