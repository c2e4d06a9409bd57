/*
 * Drives one image through layout and drawing, then judges the triangles in the UI's draw list by
 * area, position, colour, clip and texture. Sprites are written as assets first and then named on
 * the image, and load failures are read back from the fixture's log. Most tests call a helper that
 * lays out and rebuilds the list, while the missing-sprite test runs whole frames to show that an
 * error does not repeat. The image is 200 by 100 and centred on a 1920 by 1080 screen, so it spans
 * x 860 to 1060 and y 490 to 590.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiImage.h"

namespace brisal::testing {
namespace {

// Adds up half the absolute cross product of two edges for each triangle, so winding does not
// matter. The corners (0, 0), (200, 0) and (0, 100) give 20000 / 2 = 10000, half the image.
// Overlapping triangles count twice and clip rectangles are ignored.
float Area(const UiDrawList& list) {
    float a = 0;
    for (const auto& b : list.batches())
        for (size_t i = 0; i + 2 < b.vertices.size(); i += 3) {
            const Vec2 p = b.vertices[i].position, q = b.vertices[i + 1].position,
                       r = b.vertices[i + 2].position;
            a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
    return a;
}

class ImageTest : public UiTest {
protected:
    // The base set-up has to run first, since it creates the engine and UI system that the canvas
    // and image are built in.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        image = MakeWidget<UiImage>("Icon", canvas, {0, 0}, {200, 100});
    }
    // Layout comes before the build so that the triangles are made from the current rectangles,
    // and a test can change a field and call this at once.
    const UiDrawList& Draw() {
        ui->Layout();
        ui->BuildDrawList();
        return ui->drawList();
    }
    Object* canvas = nullptr;
    UiImage* image = nullptr;
};

TEST_F(ImageTest, FillsShowTheRightShareOfTheShape) {
    struct Case {
        const char* what;
        ShapeType shape;
        FillMethod method;
        float amount;
        int origin;
        float share;
    };
    // The box from 0.25 to 0.75 of a width of 200 is 100 wide, as much as the image is high, which
    // gives a radius of 50 and an area of about 7854.
    const float circleArea = kPi * 50 * 50;  // a round circle in the middle half of the image
    const Case cases[] = {
        {"no fill", ShapeType::Rect, FillMethod::None, 0.3f, 0, 1.f},
        {"horizontal quarter", ShapeType::Rect, FillMethod::Horizontal, 0.25f, 0, 0.25f},
        {"horizontal from the right", ShapeType::Rect, FillMethod::Horizontal, 0.4f, 1, 0.4f},
        {"vertical", ShapeType::Rect, FillMethod::Vertical, 0.7f, 0, 0.7f},
        {"radial quarter", ShapeType::Rect, FillMethod::Radial, 0.25f, 0, 0.25f},
        {"radial three quarters", ShapeType::Rect, FillMethod::Radial, 0.75f, 0, 0.75f},
        {"radial on a circle", ShapeType::Circle, FillMethod::Radial, 0.3f, 0, 0.3f},
        {"empty", ShapeType::Rect, FillMethod::Horizontal, 0.f, 0, 0.f},
    };
    // The same image is used for all the cases, so each one sets shape, method, amount and origin
    // afresh and inherits nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteShape s;
        s.type = c.shape;
        if (c.shape == ShapeType::Circle) s.box = {0.25f, 0.f, 0.75f, 1.f};
        image->shapes = {s};
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->fillOrigin = c.origin;
        const float full = c.shape == ShapeType::Circle ? circleArea : 200 * 100;
        // The share is relative to the unfilled shape, so the circle at 0.3 should cover about
        // 2356. The tolerance also absorbs the area lost by drawing a circle with straight edges.
        EXPECT_NEAR(Area(Draw()) / full, c.share, 0.01f);
    }
}

TEST_F(ImageTest, RadialFillStartsAtTheTopAndTurnsClockwise) {
    image->fillMethod = FillMethod::Radial;
    image->fillAmount = 0.25f;
    for (const auto& b : Draw().batches())
        for (const auto& v : b.vertices) {
            // The image's centre is at (960, 540) and y grows upwards, so a quarter turn clockwise
            // from the top stays at or beyond both centre lines. The 0.01 allows for float
            // rounding.
            EXPECT_GE(v.position.x, 960 - 0.01f);  // the top-right quarter only
            EXPECT_GE(v.position.y, 540 - 0.01f);
        }
}

TEST_F(ImageTest, NamedSpriteIsReadFromItsAsset) {
    WriteAsset("UI/Sprites/Coin", R"({"shapes": [
        {"type": "Circle", "color": "#ffd040"},
        {"type": "Star", "points": 5, "innerRatio": 0.4, "box": [0.2, 0.2, 0.8, 0.8], "color": [0.5, 0.3, 0, 1]}]})");
    image->sprite = "Coin";
    image->color = Color(1, 1, 1, 0.5f);
    const UiDrawList& list = Draw();
    ASSERT_EQ(list.batches().size(), 1u);
    const auto& v = list.batches()[0].vertices;
    // Shapes are drawn in list order, so the last vertex belongs to the star: (0.5, 0.3, 0, 1)
    // times (1, 1, 1, 0.5) halves only the alpha.
    EXPECT_EQ(v.back().color, Color(0.5f, 0.3f, 0, 0.5f)) << "shape colour times image colour";
    EXPECT_EQ(v.size() % 3, 0u);
    // Five tips and five notches make ten outline edges, hence ten star triangles; 16 is the least
    // accepted for the circle.
    EXPECT_GE(list.TriangleCount(), 16 + 10);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(ImageTest, SpriteNamesWithAFolderLookInTheSpriteFolderFirst) {
    WriteAsset("UI/Sprites/Weapons/gun_L1", R"({"shapes": []})");
    WriteAsset("Props/Badge", R"({"shapes": []})");
    struct Case {
        const char* name;
        const char* path;
    };
    // A name without a slash goes to the sprite folder even though no Coin asset was written. A
    // name with a slash goes there only if the asset exists there, and otherwise stays as given,
    // as for Ranks/99, which exists nowhere.
    for (const Case& c :
         {Case{"Coin", "UI/Sprites/Coin"}, Case{"Weapons/gun_L1", "UI/Sprites/Weapons/gun_L1"},
          Case{"Props/Badge", "Props/Badge"}, Case{"Ranks/99", "Ranks/99"}})
        EXPECT_EQ(SpriteLibrary::PathFor(c.name, engine().resources()), c.path) << c.name;
}

TEST_F(ImageTest, MissingSpriteIsOneErrorAndAPlaceholder) {
    image->sprite = "NoSuchIcon";
    // A second image with the same missing name, drawn over three frames, shows that the error is
    // logged once per name and not per image or frame.
    MakeWidget<UiImage>("Other", canvas, {300, 0})->sprite = "NoSuchIcon";
    Frames(3);
    EXPECT_EQ(log_.Errors().size(), 1u);
    EXPECT_TRUE(log_.ContainsSubstring("UI sprite \"NoSuchIcon\" not found"));
    ASSERT_FALSE(ui->drawList().batches().empty());
    EXPECT_EQ(ui->drawList().batches()[0].vertices[0].color, Color(1, 0, 1, 1)) << "magenta placeholder";
}

TEST_F(ImageTest, BrokenSpriteFieldIsReportedWithItsLocation) {
    WriteAsset("UI/Sprites/Bad", R"({"shapes": [{"type": "Hexagon"}]})");
    image->sprite = "Bad";
    Draw();
    ASSERT_EQ(log_.Errors().size(), 1u);
    // The message must hold the path of the broken field inside the JSON, so that whoever edits
    // the sprite can find it.
    EXPECT_NE(log_.Errors()[0].find("/shapes/0/type"), std::string::npos) << log_.Errors()[0];
    EXPECT_NE(log_.Errors()[0].find("unknown value \"Hexagon\""), std::string::npos);
    EXPECT_GT(ui->drawList().TriangleCount(), 0) << "the shape falls back to a rectangle";
}

TEST_F(ImageTest, GroupAlphaClipAndRawTexturesReachTheBatches) {
    image->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* view = MakeWidget<ScrollView>("View", canvas, {0, 300}, {100, 100});
    auto* raw = MakeWidget<RawImage>("Preview", &view->object());
    raw->texture = 42;
    raw->uvRect = {0, 0, 0.5f, 1};
    const UiDrawList& list = Draw();
    // The icon is drawn first and the raw image second; the second needs a batch of its own
    // because its texture and clip differ.
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_FLOAT_EQ(list.batches()[0].vertices[0].color.w, 0.5f);
    const UiBatch& b = list.batches()[1];
    EXPECT_EQ(b.externalTexture, 42u);
    EXPECT_TRUE(b.clip);
    // The view's centre is 300 above the screen's, at (960, 840), so a 100 by 100 rectangle starts
    // at (910, 790).
    EXPECT_EQ(b.clipRect, (UiRect{910, 790, 100, 100}));
    float maxU = 0;
    for (const auto& v : b.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

// An image keeps its triangles while nothing that shapes them changes; each change must show in
// the next frame, and a frame with fewer batches must not show the last frame's leftovers.
TEST_F(ImageTest, KeptTrianglesFollowEveryChange) {
    struct Step {
        const char* what;
        std::function<void(UiImage&)> change;
        float area;
    };
    // The changes add up from step to step. With the origin at 1 the right half is shown, from 100
    // to 200; a shape box ending at 0.75 stops at 150 and leaves 50. At width 400 the shape ends
    // at 300 and the fill starts at 200, which leaves 100. The fill is therefore measured across
    // the image, not the shape box.
    const Step steps[] = {
        {"unchanged", [](UiImage&) {}, 200 * 100},
        {"fill amount",
         [](UiImage& i) {
             i.fillMethod = FillMethod::Horizontal;
             i.fillAmount = 0.5f;
         },
         100 * 100},
        {"fill origin", [](UiImage& i) { i.fillOrigin = 1; }, 100 * 100},
        {"shape box",
         [](UiImage& i) {
             i.shapes[0].box = {0.f, 0.f, 0.75f, 1.f};
         },
         50 * 100},
        {"size",
         [](UiImage& i) {
             i.object().GetComponent<RectTransform>()->sizeDelta = {400, 100};
         },
         100 * 100},
        {"fill off", [](UiImage& i) { i.fillMethod = FillMethod::None; }, 300 * 100},
    };
    // Gives the list one default shape, because the shape box step edits element 0.
    image->shapes = {SpriteShape{}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(*image);
        EXPECT_NEAR(Area(Draw()), step.area, 1.f);
    }
    auto* view = MakeWidget<ScrollView>("View", canvas, {0, 300}, {100, 100});
    MakeWidget<UiImage>("Clipped", &view->object());
    EXPECT_EQ(Draw().batches().size(), 2u);
    view->object().SetActive(false);
    EXPECT_EQ(Draw().batches().size(), 1u) << "the clipped batch of the frame before is gone";
}

}  // namespace
}  // namespace brisal::testing
