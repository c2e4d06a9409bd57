/*
 * Aims an object along the camera's view direction rather than at the camera's position, so
 * objects that share a camera and settings stand parallel.
 */
#include "ship/CameraFacing.h"

#include "platform/render/Camera.h"

namespace brisal {

Vec3 CameraFacing::GetAxis(Axis a) {
    switch (a) {
        case down:
            return Vec3(0, -1, 0);
        case left:
            return Vec3(-1, 0, 0);
        case right:
            return Vec3(1, 0, 0);
        case forward:
            return Vec3(0, 0, 1);
        case back:
            return Vec3(0, 0, -1);
        case up:
        default:
            return Vec3(0, 1, 0);
    }
}

void CameraFacing::OnLateUpdate() {
    const Camera* cam = referenceCamera.Get();
    if (!cam) cam = Camera::main();
    if (!cam) return;
    const Quat camRotation = cam->transform().rotation();
    // The target is one unit from the object itself, which keeps the result independent of how far
    // away the camera is.
    const Vec3 target = transform().position() + camRotation * (reverseFace ? Vec3(0, 0, 1) : Vec3(0, 0, -1));
    transform().LookAt(target, camRotation * GetAxis(axis));
}

}  // namespace brisal
