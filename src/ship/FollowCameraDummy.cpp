/*
 * Flies a camera along world z at a constant speed, with no regard to any ship's state, and keeps
 * its view planes up to date. The camera tagged as main can be reached through a weak static
 * reference until it is destroyed or the engine is torn down.
 */
#include "ship/FollowCameraDummy.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace brisal {
namespace {

Ref<FollowCameraDummy> s_mainCamera;

}  // namespace

FollowCameraDummy* FollowCameraDummy::MainCamera() {
    return s_mainCamera.Get();
}

void FollowCameraDummy::OnCreate() {
    player = Ref<Object>(FindWithTag("Player"));
    if (!CompareTag("MainCamera")) return;
    s_mainCamera = Ref<FollowCameraDummy>(this);
    Engine::Get().AtTeardown([] { s_mainCamera.Reset(); });
    ComputePlanes();  // the chunks made before the first physics step test themselves against it
}

void FollowCameraDummy::OnFixedUpdate() {
    Vec3 p = transform().position();
    p.z += moveSpeed * Time::fixedDeltaTime();
    transform().SetPosition(p);
    // Comes after the move, so the planes belong to the new position.
    ComputePlanes();
}

void FollowCameraDummy::ComputePlanes() {
    if (const Camera* cam = GetComponent<Camera>())
        planes = cam->ViewPlanes();
    else if (const Camera* main = Camera::main())
        planes = main->ViewPlanes();
}

void FollowCameraDummy::OnDestroy() {
    if (s_mainCamera.Get() == this) s_mainCamera.Reset();
}

}  // namespace brisal
