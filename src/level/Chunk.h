#pragma once
// One authored piece of the corridor. Its root collider spans the chunk: the segment reads the
// chunk's length from it and the chunk tests it against the camera's view every frame. Outside the
// view the chunk switches its renderers, their shadows and its respawn point off, so only chunks
// in view offer respawn points (inactive objects are not found by tag).

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Geometry.h"

namespace brisal {

class Collider;
class FollowCamera;
class FollowCameraDummy;
class MeshRenderer;

class Chunk : public Component {
public:
    Ref<Collider> objCollider;
    Ref<Object> respawnPoint;  // the first direct child tagged "RespawnPoint"

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    void SetViewState(bool inView);
    bool isInFrustum() const { return _isInFrustum; }

private:
    void TestView();
    void FindCameras();
    const std::array<Plane, 6>* CameraPlanes() const;

    Ref<FollowCameraDummy> _followCameraDummy;
    Ref<FollowCamera> _followCamera;
    std::array<Plane, 6> _cameraFrustumPlanes{};
    std::vector<Ref<MeshRenderer>> _meshRenderers;
    bool _isInFrustum = false;
    bool _foundParts = false;
};

void RegisterChunkType();

}  // namespace brisal
