#pragma once
// The ship's fire formation: which pattern of guns fires a volley (shared/FireFormationKind.h). The
// weapons module gives the component its behaviour.

#include "platform/engine/Component.h"
#include "shared/FireFormationKind.h"

namespace brisal {

class FireFormation : public Component, public FireFormationKind {};

}  // namespace brisal
