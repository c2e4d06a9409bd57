#pragma once
// A billboard: after all other per-frame work it turns its object so that its forward axis faces
// the camera (or away from it), with one of the camera's axes as its up.

#include "platform/engine/Component.h"
#include "platform/engine/ContentRefs.h"
#include "platform/engine/EnumRange.h"
#include "platform/render/Camera.h"

namespace brisal {

class CameraFacing : public Component {
public:
    enum Axis : int { up = 0, down = 1, left = 2, right = 3, forward = 4, back = 5 };

    ComponentRef<Camera> referenceCamera;  // empty: the main camera
    bool reverseFace = false;
    Axis axis = up;

    static Vec3 GetAxis(Axis axis);

    void OnLateUpdate() override;
};

template <>
struct EnumRange<CameraFacing::Axis> {
    static constexpr auto first = CameraFacing::up, last = CameraFacing::back, fallback = CameraFacing::up;
};

}  // namespace brisal
