#pragma once
// The ship's fire formation: which pattern of guns fires a volley. The ship catalogue's formation
// lines name these values; the weapons module gives the component its behaviour.

#include "platform/engine/Component.h"

namespace brisal {

class FireFormation : public Component {
public:
    enum FIRE_FORMATION : int { SINGLE = 0, DOWN = 1, TWIN = 2, THREEWAY = 3, FIVEWAY = 4, SIX_MISSILES = 5, MAX = 6 };
};

}  // namespace brisal
