#pragma once
// Registers the UI's component and record types and their fields, so scenes and templates can
// build screens in JSON. Called once at start-up (and by tests in their fixture).

namespace brisal {

void RegisterUiTypes();

}  // namespace brisal
