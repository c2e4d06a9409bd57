#pragma once
// The fire formations: which pattern of guns fires a volley. The ship catalogue and the saved
// records name them below the weapons folder; `FireFormation` carries them, so
// `FireFormation::TWIN` and `FireFormationKind::TWIN` agree.

namespace brisal {

struct FireFormationKind {
    enum FIRE_FORMATION : int {
        SINGLE = 0,
        DOWN = 1,
        TWIN = 2,
        THREEWAY = 3,
        FIVEWAY = 4,
        SIX_MISSILES = 5,
        MAX = 6
    };
};

}  // namespace brisal
