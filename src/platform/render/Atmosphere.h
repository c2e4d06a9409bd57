#pragma once
// The air of a place: ambient colour, fog and the main camera's sky colour. While one is active it
// takes the place of the active scene's settings, so a level's light rig can bring its world's
// look into a scene that every level shares. A colour with zero alpha (the default) leaves the
// scene's or the camera's own value.

#include "platform/engine/Component.h"

namespace brisal {

class Atmosphere : public Component {
public:
    Color ambient{0.f, 0.f, 0.f, 0.f};
    Color skyColor{0.f, 0.f, 0.f, 0.f};
    bool fog = false;
    Color fogColor{0.6f, 0.7f, 0.8f, 1.f};
    float fogStart = 30.f;
    float fogEnd = 120.f;

    // The active atmosphere, if any (the first found when several are).
    static const Atmosphere* Current();
};

}  // namespace brisal
