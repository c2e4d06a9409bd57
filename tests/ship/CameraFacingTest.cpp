// The billboard: after everything else in the frame has moved, it turns its object to face the
// camera (or away from it) with one of the camera's axes as its up.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/render/Camera.h"
#include "ship/CameraFacing.h"

namespace brisal::testing {
namespace {

void ExpectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(glm::distance(got, want), 0.f, 1e-4f)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
        << want.y << ", " << want.z << ")";
}

// Turns the camera in its frame's ordinary per-frame work.
struct CameraTurner : Component {
    Vec3 euler{0.f};
    void OnUpdate() override { transform().SetEulerAngles(euler); }
};

class CameraFacingTest : public EngineTest {};

TEST_F(CameraFacingTest, FacesTheCameraAsItStandsAtTheEndOfTheFrame) {
    Object* mainCamera = engine().CreateObject("Main Camera");
    mainCamera->SetTag("MainCamera");
    mainCamera->AddComponent<Camera>();
    Object* otherCamera = engine().CreateObject("Other Camera");
    Camera* other = otherCamera->AddComponent<Camera>();
    otherCamera->transform().SetEulerAngles(Vec3(0, 90, 0));

    auto billboard = [&](const char* name, bool reverse, CameraFacing::Axis axis) {
        Object* o = engine().CreateObject(name);
        o->transform().SetPosition(Vec3(3, 1, 12));
        CameraFacing* f = o->AddComponent<CameraFacing>();
        f->reverseFace = reverse;
        f->axis = axis;
        return f;
    };
    CameraFacing* facing = billboard("Facing", false, CameraFacing::up);
    CameraFacing* away = billboard("Away", true, CameraFacing::up);
    CameraFacing* sideways = billboard("Sideways", false, CameraFacing::left);
    CameraFacing* onOther = billboard("OnOther", false, CameraFacing::up);
    onOther->referenceCamera.Set(other);

    // Made after the billboards, so an ordinary per-frame update of theirs would see the old turn.
    CameraTurner* turner = mainCamera->AddComponent<CameraTurner>();
    turner->euler = Vec3(20, 30, 10);
    Frames(1);

    const Transform& cam = mainCamera->transform();
    ExpectNear(facing->transform().forward(), -cam.forward(), "facing forward");
    ExpectNear(facing->transform().up(), cam.up(), "facing up");
    ExpectNear(away->transform().forward(), cam.forward(), "away forward");
    ExpectNear(away->transform().up(), cam.up(), "away up");
    ExpectNear(sideways->transform().forward(), -cam.forward(), "sideways forward");
    ExpectNear(sideways->transform().up(), -cam.right(), "sideways up");
    ExpectNear(onOther->transform().forward(), -otherCamera->transform().forward(), "other camera forward");
    ExpectNear(facing->transform().position(), Vec3(3, 1, 12), "position");

    // The camera turns on: the billboard follows in the same frame.
    turner->euler = Vec3(-10, 200, 0);
    Frames(1);
    ExpectNear(facing->transform().forward(), -cam.forward(), "facing forward after the turn");
}

}  // namespace
}  // namespace brisal::testing
