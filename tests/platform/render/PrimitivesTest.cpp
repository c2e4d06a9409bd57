/*
 * Builds the primitive meshes and checks triangle counts, bounds, winding and flat normals, then
 * name lookup and the mesh's own bookkeeping. Each PrimitiveCase row is passed to one run of the
 * shape test, which walks the vertices three at a time, so a further shape needs only a row of its
 * own. The remaining tests stand alone and use the box as the known result.
 */
#include <gtest/gtest.h>

#include "TestNames.h"
#include "platform/engine/Log.h"
#include "platform/render/Primitives.h"

namespace brisal {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    std::size_t triangles;
    Aabb bounds;
    // The test needs a strictly positive distance to each face, so the point may not lie on the
    // surface. The centre suits the symmetric solids; the wedge gives its own point, lower and
    // further back, away from its slope.
    Vec3 inside{0.f};  // a point inside the solid: every face points away from it
};

// GoogleTest finds this through the argument's namespace, so it must stay beside PrimitiveCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << primitives::TypeName(c.type) << ": " << c.triangles << " triangles in "
        << test_names::Show(c.bounds.min) << " to " << test_names::Show(c.bounds.max) << ", inner point "
        << test_names::Show(c.inside);
}

class PrimitiveShapeTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveShapeTest, FlatShadedOutwardFacingAndInsideItsBounds) {
    const PrimitiveCase& c = GetParam();
    const Color tint(0.2f, 0.4f, 0.6f, 1.f);
    const Mesh mesh = primitives::Build(c.type, tint);
    // Stops the test here if triangles are incomplete, since the loop below reads i + 1 and i + 2
    // unchecked.
    ASSERT_EQ(mesh.Vertices().size() % 3, 0u);
    EXPECT_EQ(mesh.TriangleCount(), c.triangles);
    EXPECT_NEAR(glm::distance(mesh.Bounds().min, c.bounds.min), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(mesh.Bounds().max, c.bounds.max), 0.f, 1e-4f);
    const auto& v = mesh.Vertices();
    for (std::size_t i = 0; i < v.size(); i += 3) {
        const Vec3 n = v[i].normal;
        ASSERT_NEAR(glm::length(n), 1.f, 1e-4f) << "triangle " << i / 3;
        // Flat: all three corners share the face normal, and it agrees with the winding.
        EXPECT_EQ(v[i + 1].normal, n);
        EXPECT_EQ(v[i + 2].normal, n);
        // A triangle with no area has a zero cross product, which normalizes to NaN and fails the
        // comparison. A builder must therefore leave out the collapsed triangles at a pole.
        const Vec3 winding =
            glm::normalize(glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position));
        EXPECT_GT(glm::dot(winding, n), 0.999f);
        // Every solid is convex (the plane faces up), so faces point away from any inner point.
        const Vec3 centroid = (v[i].position + v[i + 1].position + v[i + 2].position) / 3.f;
        // A flat plane has no inside to point away from, so its faces are checked for pointing up
        // instead.
        if (c.type == PrimitiveType::Plane)
            EXPECT_GT(n.y, 0.99f);
        else
            EXPECT_GT(glm::dot(n, centroid - c.inside), 0.f) << "triangle " << i / 3;
        EXPECT_EQ(v[i].color, tint);
    }
}

const Aabb kUnit{Vec3(-0.5f), Vec3(0.5f)};

// Counts are segments x rings x 2, less the collapsed ones: the sphere has 12 x 8 x 2 - 24 = 168
// and the capsule 144. The cylinder has 24 on its side and 12 on each cap. The last argument names
// each run after its type, so types must not repeat.
INSTANTIATE_TEST_SUITE_P(
    AllPrimitives, PrimitiveShapeTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Box, 12, kUnit},
                      // 12 segments x 8 rings, minus the 12 collapsed triangles at each pole
                      PrimitiveCase{PrimitiveType::Sphere, 12 * 8 * 2 - 24, kUnit},
                      PrimitiveCase{PrimitiveType::Cylinder, 12 * 2 + 12 * 2, kUnit},
                      PrimitiveCase{PrimitiveType::Cone, 12 + 12, kUnit},
                      PrimitiveCase{PrimitiveType::Capsule,
                                    12 * 7 * 2 - 24,
                                    {Vec3(-0.25f, -0.5f, -0.25f), Vec3(0.25f, 0.5f, 0.25f)}},
                      PrimitiveCase{PrimitiveType::Wedge, 8, kUnit, Vec3(0.f, -0.2f, -0.2f)},
                      PrimitiveCase{PrimitiveType::Plane, 2, {Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, 0.5f)}}),
    [](const auto& info) { return std::string(primitives::TypeName(info.param.type)); });

TEST(PrimitivesTest, NamesParseInAnyCase) {
    EXPECT_EQ(primitives::ParseType("Sphere"), PrimitiveType::Sphere);
    // "CUBE" is a second name for the box, matched here in capitals.
    EXPECT_EQ(primitives::ParseType("CUBE"), PrimitiveType::Box);
    EXPECT_EQ(primitives::ParseType("wedge"), PrimitiveType::Wedge);
    EXPECT_FALSE(primitives::ParseType("torus").has_value());
}

TEST(PrimitivesTest, UnknownNameLogsAndGivesABox) {
    LogCapture log;
    const auto mesh = primitives::MakeShared("torus");
    ASSERT_NE(mesh, nullptr);
    // Twelve triangles, two for each of six faces, show that the box was substituted.
    EXPECT_EQ(mesh->TriangleCount(), 12u);
    EXPECT_TRUE(log.Contains("Unknown primitive 'torus'; using a box"));
}

TEST(MeshTest, ChangesBumpTheRevisionAndPartialTrianglesAreDropped) {
    LogCapture log;
    Mesh mesh = primitives::Box();
    const auto before = mesh.Revision();
    mesh.SetColor(Color(1, 0, 0, 1));
    EXPECT_GT(mesh.Revision(), before);
    // Four vertices make one triangle and one left over. The first three stay at the origin, so a
    // maximum of 0 shows that the bounds were computed after the fourth, at 9, was cut off.
    std::vector<Vertex> four(4);
    four[3].position = Vec3(9.f);
    mesh.SetVertices(four);
    EXPECT_EQ(mesh.Vertices().size(), 3u);
    EXPECT_EQ(mesh.Bounds().max, Vec3(0.f));  // the dropped vertex does not count
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    // An id belongs to one mesh object, not to its shape, so two equal boxes differ.
    EXPECT_NE(primitives::Box().Id(), primitives::Box().Id());
}

}  // namespace
}  // namespace brisal
