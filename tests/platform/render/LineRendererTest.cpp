/*
 * Checks the ribbon mesh that a LineRenderer builds from its points, its scrolling texture offset
 * and edits to its points. The fixture writes a small JSON template, instantiates it and hands
 * back the component. Tests then read the geometry as a draw item from AppendDrawItems or as raw
 * vertices from BuildRibbon; both take the camera position, because the ribbon is turned towards
 * it.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/ContentRefs.h"
#include "platform/render/EffectsTypes.h"
#include "platform/render/LineRenderer.h"

namespace brisal {
namespace {

class LineRendererTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEffectsTypes();
    }
    // The fields are raw JSON members spliced in after the type, so they need valid syntax and no
    // trailing comma. A failed instantiation gives nullptr.
    LineRenderer* Make(const std::string& fields) {
        // The counter gives each call a new path while the object's own name stays Beam, which the
        // log message in the last test relies on.
        const std::string path = "Beam" + std::to_string(made_++);
        WriteAsset(path, R"({"name": "Beam", "components": [{"type": "LineRenderer", )" + fields + "}]}");
        Object* o = Instantiate(path);
        return o ? o->GetComponent<LineRenderer>() : nullptr;
    }
    int made_ = 0;
};

TEST_F(LineRendererTest, RibbonHasTwoTrianglesPerSegmentFacingTheCamera) {
    // Six vertices per gap between points: 5 points give 4 x 6 = 24, and fewer than two points
    // give none.
    struct Case {
        const char* positions;
        size_t vertices;
    } cases[] = {{"[]", 0},
                 {"[[0, 0, 0]]", 0},
                 {"[[0, 0, 0], [0, 0, 6]]", 6},
                 {"[[0, 0, 0], [0, 0, 2], [1, 0, 4], [1, 0, 6], [0, 0, 9]]", 24}};
    const Vec3 camera(0.f, 5.f, -5.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.positions);
        LineRenderer* line = Make(std::string(R"("positions": )") + c.positions);
        ASSERT_NE(line, nullptr);
        std::vector<DrawItem> items;
        line->AppendDrawItems(items, camera);
        if (c.vertices == 0) {
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_EQ(items.size(), 1u);
        const auto& v = items[0].mesh->Vertices();
        ASSERT_EQ(v.size(), c.vertices);
        for (size_t i = 0; i < v.size(); i += 3) {
            // The dot product is positive when the triangle winds counter-clockwise as seen from
            // the camera.
            const Vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
            EXPECT_GT(glm::dot(n, camera - v[i].position), 0.f);
        }
    }
}

TEST_F(LineRendererTest, WidthAndColourRunFromStartToEnd) {
    LineRenderer* line =
        Make(R"("positions": [[0, 0, 0], [0, 0, 5], [0, 0, 10]], "startWidth": 2, "endWidth": 0,
                                 "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 1])");
    std::vector<Vertex> v;
    line->BuildRibbon(v, Vec3(0.f, 10.f, 5.f));  // straight above the middle
    ASSERT_EQ(v.size(), 12u);
    // First segment: the start edge is a (minus) and d (plus); the middle edge is b and c.
    EXPECT_NEAR(glm::distance(v[0].position, v[5].position), 2.f, 1e-4f);
    // The middle point lies at 5 of 10, so width 2 to 0 gives 1, red 1 to 0 gives 0.5 and u is 0.5
    // too.
    EXPECT_NEAR(glm::distance(v[1].position, v[2].position), 1.f, 1e-4f);
    EXPECT_NEAR(v[1].color.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v[1].uv.x, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::distance(v[7].position, v[8].position), 0.f, 1e-4f);  // the far end comes to a point
}

TEST_F(LineRendererTest, LocalPointsFollowTheObject) {
    LineRenderer* line = Make(R"("positions": [[0, 0, -3], [0, 0, 3]], "useWorldSpace": false)");
    line->transform().SetPosition(Vec3(5.f, 0.f, 0.f));
    std::vector<Vertex> v;
    line->BuildRibbon(v, Vec3(5.f, 10.f, 0.f));
    ASSERT_EQ(v.size(), 6u);
    // Half the width is 0.1 and the rest is slack; points left in local space would miss by about
    // 5.
    for (const Vertex& vertex : v) EXPECT_NEAR(vertex.position.x, 5.f, 0.11f);  // 0.2 wide by default
}

TEST_F(LineRendererTest, TextureScrollsOnTheGameClockAndWraps) {
    LineRenderer* line = Make(R"("positions": [[0, 0, 0], [0, 0, 6]], "texture": "stripes",
                                 "textureTiling": [2, 1], "textureScrollSpeed": [-0.75, 0])");
    ASSERT_NE(line->material(), nullptr);
    EXPECT_EQ(line->material()->TextureName(), "stripes");
    EXPECT_EQ(line->material()->Tiling(), Vec2(2.f, 1.f));
    Frames(64, 1.f / 64.f);
    EXPECT_NEAR(line->material()->Offset().x, 0.25f, 1e-4f);  // -0.75 wrapped into 0..1
    Frames(32, 1.f / 64.f);
    // In total 1.5 s x -0.75 = -1.125, which wraps to 0.875.
    EXPECT_NEAR(line->material()->Offset().x, 0.875f, 1e-4f);
}

TEST_F(LineRendererTest, PositionEditsAreBoundsChecked) {
    LineRenderer* line = Make(R"("positions": [])");
    line->SetPositionCount(2);
    line->SetPosition(1, Vec3(0.f, 0.f, 4.f));
    // Index 2 is one past the end: the call is logged and ignored, and does not grow the line.
    line->SetPosition(2, Vec3(1.f));
    EXPECT_EQ(line->GetPosition(1), Vec3(0.f, 0.f, 4.f));
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(log_.Contains("LineRenderer on Beam: position 2 is outside its 2 points"));
}

}  // namespace
}  // namespace brisal
