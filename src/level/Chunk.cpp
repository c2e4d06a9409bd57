#include "level/Chunk.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/CameraView.h"
#include "platform/render/MeshRenderer.h"
#include "ship/FollowCamera.h"
#include "ship/FollowCameraDummy.h"

namespace brisal {

void Chunk::OnCreate() {
    FindCameras();
    for (MeshRenderer* r : object().GetComponentsInChildren<MeshRenderer>(true))
        _meshRenderers.emplace_back(r);
    // Every chunk starts hidden; the first view test shows the ones in view.
    _isInFrustum = true;
    SetViewState(false);
}

void Chunk::OnEnable() {
    if (_foundParts) return;
    _foundParts = true;
    objCollider = Ref<Collider>(GetComponent<Collider>());
    for (Transform* child : transform().children()) {
        if (child->object().CompareTag("RespawnPoint")) {
            respawnPoint = Ref<Object>(&child->object());
            break;
        }
    }
    // The point was not known when the chunk hid itself: match it to the view state now.
    if (respawnPoint) respawnPoint->SetActive(_isInFrustum);
    // Test the view at once rather than on the first frame: the ship's first set-up runs before
    // that and picks the nearest respawn point among the chunks already in view.
    TestView();
}

void Chunk::OnUpdate() {
    TestView();
}

void Chunk::TestView() {
    const Collider* collider = objCollider.Get();
    if (!collider) return;
    if (!_followCamera && !_followCameraDummy) FindCameras();  // the camera may come later
    const std::array<Plane, 6>* planes = CameraPlanes();
    if (!planes) return;
    _cameraFrustumPlanes = *planes;
    SetViewState(CameraView::BoxInPlanes(_cameraFrustumPlanes, collider->bounds()));
}

void Chunk::SetViewState(bool inView) {
    if (inView == _isInFrustum) return;
    _isInFrustum = inView;
    if (Object* point = respawnPoint.Get()) point->SetActive(inView);
    for (const auto& ref : _meshRenderers) {
        MeshRenderer* r = ref.Get();
        // A part that has left the chunk (a zapper rack flying on with the ship) is no longer its to hide.
        if (!r || !r->transform().IsChildOf(transform())) continue;
        r->SetEnabled(inView);
        r->receiveShadows = inView;
        r->castShadows = inView;
    }
}

void Chunk::FindCameras() {
    _followCamera = Ref<FollowCamera>(FollowCamera::MainCamera());
    if (!_followCamera) _followCameraDummy = Ref<FollowCameraDummy>(FollowCameraDummy::MainCamera());
}

const std::array<Plane, 6>* Chunk::CameraPlanes() const {
    if (const FollowCameraDummy* menu = _followCameraDummy.Get()) return &menu->getFrustum();
    if (const FollowCamera* level = _followCamera.Get()) return &level->getFrustum();
    return nullptr;
}

void RegisterChunkType() {
    TypeRegistry::Get().Component<Chunk>("Chunk");
}

}  // namespace brisal
