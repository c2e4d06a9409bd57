#pragma once
// The scene's directional light, shining along its object's +z.

#include "platform/engine/Component.h"

namespace brisal {

class Light : public Component {
public:
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    bool shadows = true;
    float shadowDistance = 60.f;
};

}  // namespace brisal
