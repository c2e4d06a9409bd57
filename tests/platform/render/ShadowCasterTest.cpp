#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/GlShadowMap.h"

namespace brisal {
namespace {

// Which casters may throw a shadow into a 90 degree camera at the origin looking along +z (volume
// from z = 1 to z = 100, |x| and |y| up to z): only those whose shadow can reach the view count.
TEST(ShadowCasterTest, ShadowReachesTheViewOnlyWhenItsSweptVolumeDoes) {
    const CameraView camera =
        CameraView::Perspective(Mat4(1.f), 90.f, PixelRect{0.f, 0.f, 100.f, 100.f}, 1.f, 100.f);
    const Vec3 down(0.f, -1.f, 0.f);
    struct Case {
        const char* name;
        Vec3 center;
        Vec3 direction;
        float length;
        bool reaches;
    };
    const Case cases[] = {
        {"inside the view", {0, 0, 10}, down, 10.f, true},
        {"above the view, its shadow falls into it", {0, 30, 20}, down, 50.f, true},
        {"above the view, its shadow too short to get there", {0, 30, 20}, down, 5.f, false},
        {"below the view, its shadow falls away from it", {0, -30, 20}, down, 50.f, false},
        {"behind the camera, light going further back", {0, 0, -10}, {0, 0, -1}, 50.f, false},
        {"behind the camera, light going forward into the view", {0, 0, -10}, {0, 0, 1}, 50.f, true},
        {"beside the view, light going sideways away", {-40, 0, 20}, {-1, 0, 0}, 50.f, false},
        {"beyond the far plane, light coming back", {0, 0, 130}, {0, 0, -1}, 50.f, true},
    };
    for (const Case& c : cases) {
        const Aabb box{c.center - Vec3(0.5f), c.center + Vec3(0.5f)};
        EXPECT_EQ(GlShadowMap::ShadowCanReach(camera.Planes(), box, c.direction, c.length), c.reaches)
            << c.name;
    }
}

// A shadow stops mattering once it has run past every receiver: a caster above a floor whose
// light goes down sweeps only to the floor, one already past the receivers not at all.
TEST(ShadowCasterTest, SweepEndsOnceTheBoxHasPassedTheReceivers) {
    const Aabb floor{{-50, 0, -50}, {50, 1, 50}};
    const Aabb above{{0, 4, 0}, {1, 5, 1}};
    const Aabb below{{0, -6, 0}, {1, -5, 1}};
    const Vec3 slanted = glm::normalize(Vec3(0.f, -1.f, 1.f));
    struct Case {
        const char* name;
        Aabb box;
        Vec3 direction;
        float limit;
        float expected;
    };
    const Case cases[] = {
        {"straight down onto the floor", above, {0, -1, 0}, 1000.f, 5.f},
        {"slanted: the floor's depth along the light", above, slanted, 1000.f, 5.f * std::sqrt(2.f)},
        {"already below the receivers", below, {0, -1, 0}, 1000.f, 0.f},
        {"going up from below, through the floor", below, {0, 1, 0}, 1000.f, 7.f},
        {"sideways: until past the receivers' far side", above, {1, 0, 0}, 1000.f, 50.f},
        {"the light's own depth is shorter", above, {0, -1, 0}, 3.f, 3.f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GlShadowMap::SweepPast(c.box, floor, c.direction, c.limit), c.expected, 1e-4f) << c.name;
}

}  // namespace
}  // namespace brisal
