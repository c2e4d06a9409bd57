/*
 * Checks the geometry of a camera view: which way its bounding planes face, which boxes it sees,
 * and how points travel from world to screen and back or out along a ray. The fixture's camera has
 * a 90 degree field and a square viewport, so its edges lie where x or y equals z and expected
 * values can be worked out by hand. Tests that need a turned, shifted or orthographic camera build
 * their own from a placement matrix. A separate test covers the box transform.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraView.h"

namespace brisal {
namespace {

// Builds a camera's world matrix. glm stores columns, so column 3 holds the translation, and
// overwriting it leaves the rotation untouched: points are turned first, then moved.
Mat4 Placed(const Vec3& position, const Vec3& eulerDegrees = Vec3(0.f)) {
    Mat4 m = glm::mat4_cast(EulerToQuat(eulerDegrees));
    m[3] = Vec4(position, 1.f);
    return m;
}

// A 90 degree camera at the origin looking along +z over a square 100 x 100 viewport.
class CameraViewTest : public ::testing::Test {
protected:
    // Must stay declared before camera_: members are initialized in declaration order, and camera_
    // reads this rectangle.
    PixelRect square_{0.f, 0.f, 100.f, 100.f};
    CameraView camera_ = CameraView::Perspective(Mat4(1.f), 90.f, square_, 1.f, 100.f);
};

TEST_F(CameraViewTest, PlanesPointInwardAndSitWhereTheVolumeEnds) {
    const auto& planes = camera_.Planes();
    const Vec3 inside(0.f, 0.f, 10.f);
    for (const Plane& p : planes) {
        EXPECT_NEAR(glm::length(p.normal), 1.f, 1e-5f);
        // Unit normals make SignedDistance a true distance, and a point inside the volume has to
        // be on the positive side of every plane.
        EXPECT_GT(p.SignedDistance(inside), 0.f);
    }
    EXPECT_NEAR(planes[int(ViewPlane::Near)].SignedDistance(Vec3(0, 0, 1)), 0.f, 1e-4f);
    EXPECT_NEAR(planes[int(ViewPlane::Far)].SignedDistance(Vec3(0, 0, 100)), 0.f, 1e-3f);
    // With a 90 degree field the side planes run along x = z and y = z.
    EXPECT_NEAR(planes[int(ViewPlane::Right)].SignedDistance(Vec3(10, 0, 10)), 0.f, 1e-4f);
    EXPECT_NEAR(planes[int(ViewPlane::Top)].SignedDistance(Vec3(0, 10, 10)), 0.f, 1e-4f);
    // At depth 10 the left edge is at x = -10, so x = -11 lies one unit outside, about -0.71 from
    // the slanted plane.
    EXPECT_LT(planes[int(ViewPlane::Left)].SignedDistance(Vec3(-11, 0, 10)), 0.f);
    EXPECT_LT(planes[int(ViewPlane::Bottom)].SignedDistance(Vec3(0, -11, 10)), 0.f);
}

TEST_F(CameraViewTest, BoxInViewCases) {
    struct Case {
        const char* what;
        Vec3 center;
        float half;
        bool inView;
    };
    // A box counts as in view when part of it is inside. "touching the right edge" spans x 9.5 to
    // 11.5 while the edge at depth 10 is x = 10; "between camera and near plane" ends at z = 0.6,
    // short of 1.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 1.f, true},
        {"behind the camera", {0, 0, -10}, 1.f, false},
        {"beyond the far plane", {0, 0, 105}, 1.f, false},
        {"straddling the far plane", {0, 0, 100}, 1.f, true},
        {"between camera and near plane", {0, 0, 0.4f}, 0.2f, false},
        {"straddling the near plane", {0, 0, 1.f}, 0.2f, true},
        {"far to the right", {30, 0, 10}, 1.f, false},
        {"touching the right edge", {10.5f, 0, 10}, 1.f, true},
        {"above", {0, 30, 10}, 1.f, false},
        {"below", {0, -30, 10}, 1.f, false},
        {"around the camera", {0, 0, 0}, 5.f, true},
    };
    for (const Case& c : cases) {
        const Aabb box{c.center - Vec3(c.half), c.center + Vec3(c.half)};
        EXPECT_EQ(camera_.BoxInView(box), c.inView) << c.what;
    }
}

TEST_F(CameraViewTest, TurnedCameraSeesAlongItsOwnForward) {
    // Turned 90 degrees about y, the camera's +z points along world +x.
    const CameraView turned =
        CameraView::Perspective(Placed(Vec3(0, 0, 0), Vec3(0, 90, 0)), 60.f, square_, 0.3f, 50.f);
    EXPECT_NEAR(turned.Forward().x, 1.f, 1e-5f);
    EXPECT_TRUE(turned.BoxInView({Vec3(9, -1, -1), Vec3(11, 1, 1)}));
    // This box lies where an unturned camera would look, and the next one is behind the turned
    // camera.
    EXPECT_FALSE(turned.BoxInView({Vec3(-1, -1, 9), Vec3(1, 1, 11)}));
    EXPECT_FALSE(turned.BoxInView({Vec3(-11, -1, -1), Vec3(-9, 1, 1)}));
}

TEST_F(CameraViewTest, WorldToScreenPutsAxesWhereTheGameExpects) {
    const Vec3 centre = camera_.WorldToScreenPoint(Vec3(0, 0, 10));
    EXPECT_NEAR(centre.x, 50.f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.f, 1e-3f);
    // The screen point's z is the depth in world units along the view, not a 0 to 1 depth value;
    // behind the camera it turns negative.
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    // +x is right and +y is up on screen (origin bottom-left); the right edge at 45 degrees.
    const Vec3 rightEdge = camera_.WorldToScreenPoint(Vec3(10, 0, 10));
    EXPECT_NEAR(rightEdge.x, 100.f, 1e-3f);
    const Vec3 upper = camera_.WorldToScreenPoint(Vec3(0, 5, 10));
    // At depth 10 the half height is 10, so y = 5 is halfway up from the centre: 50 + 0.5 * 50 =
    // 75.
    EXPECT_NEAR(upper.y, 75.f, 1e-3f);
    EXPECT_LT(camera_.WorldToScreenPoint(Vec3(0, 0, -3)).z, 0.f);
}

TEST_F(CameraViewTest, ScreenAndWorldRoundTrips) {
    const CameraView cameras[] = {
        CameraView::Perspective(Placed(Vec3(3, 8, -20), Vec3(25, 10, 5)), 60.f, {0, 0, 1280, 720}, 0.3f,
                                500.f),
        CameraView::Perspective(Placed(Vec3(0, 1, 0)), 40.f, {100, 50, 400, 300}, 0.1f, 80.f),
        CameraView::Orthographic(Placed(Vec3(0, 10, 0), Vec3(90, 0, 0)), 12.f, {0, 0, 640, 480}, 0.f, 40.f),
    };
    // Given in each camera's own space and carried to the world below, so that all of them lie
    // ahead of the camera whichever way it is turned.
    const Vec3 points[] = {{0, 0, 10}, {4, -2, 30}, {-7, 3, 15}, {0.5f, 1.5f, 2.f}};
    for (const CameraView& camera : cameras) {
        for (const Vec3& local : points) {
            const Vec3 world = Vec3(camera.World() * Vec4(local, 1.f));
            const Vec3 screen = camera.WorldToScreenPoint(world);
            const Vec3 back = camera.ScreenToWorldPoint(screen);
            // The tolerance grows with depth because float error does: at z = 30 it is 0.002 * 31
            // = 0.062.
            EXPECT_NEAR(glm::distance(back, world), 0.f, 2e-3f * (1.f + local.z));
            // The ray through that pixel passes through the point.
            const Ray ray = camera.ScreenPointToRay(Vec2(screen));
            // Projecting onto the unit direction gives the ray's closest approach to the point, so
            // ray.At(t) must then land on the point itself.
            const float t = glm::dot(world - ray.origin, ray.direction);
            EXPECT_GT(t, 0.f);
            EXPECT_NEAR(glm::distance(ray.At(t), world), 0.f, 2e-3f * (1.f + local.z));
            EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
        }
    }
}

TEST_F(CameraViewTest, RayStartsOnTheNearPlane) {
    const Ray ray = camera_.ScreenPointToRay(Vec2(50.f, 50.f));
    EXPECT_NEAR(ray.origin.z, 1.f, 1e-4f);
    EXPECT_NEAR(ray.direction.z, 1.f, 1e-5f);
}

TEST(AabbTest, TransformedBoxHoldsTheRotatedCorners) {
    const Aabb unit{Vec3(-0.5f), Vec3(0.5f)};
    // The product applies from right to left: scale, then turn, then move.
    Mat4 m = glm::translate(Mat4(1.f), Vec3(10, 0, 0)) * glm::mat4_cast(EulerToQuat(Vec3(0, 45, 0))) *
             glm::scale(Mat4(1.f), Vec3(2, 1, 1));
    const Aabb box = unit.Transformed(m);
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const Vec3 p = Vec3(m * Vec4(x, y, z, 1.f));
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, box.min - 1e-5f)));
                EXPECT_TRUE(glm::all(glm::lessThanEqual(p, box.max + 1e-5f)));
            }
    EXPECT_NEAR(box.Center().x, 10.f, 1e-5f);
    // A turn about y leaves the height alone, so a box that is merely big enough to hold the
    // corners would fail here.
    EXPECT_NEAR(box.Size().y, 1.f, 1e-5f);
}

}  // namespace
}  // namespace brisal
