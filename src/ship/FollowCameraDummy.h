#pragma once
// The main menu's camera behind the fly-through: it advances at a fixed speed for ever (the menu
// has no pause) and computes the view volume the menu's chunks hide by.

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Geometry.h"

namespace brisal {

class FollowCameraDummy : public Component {
public:
    float moveSpeed = 2;
    Ref<Object> player;
    std::array<Plane, 6> planes{};

    static FollowCameraDummy* MainCamera();
    const std::array<Plane, 6>& getFrustum() const { return planes; }

    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

private:
    void ComputePlanes();
};

}  // namespace brisal
