/*
 * Checks how canvas scale, anchors, pivots and local scale turn layout units into screen pixels.
 * The tests build a small tree under a canvas, set the RectTransform fields, run Layout and then
 * read the resulting screen rectangles. Pixel positions count from the bottom-left corner with y
 * going up, while size() stays in the object's own units. A changed field shows in screenRect()
 * once Layout has run again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace brisal::testing {
namespace {

class CanvasLayoutTest : public UiTest {};

struct ScaleCase {
    Vec2 screen;
    // 0 scales by the width ratio alone, 1 by the height ratio alone, and values between blend the
    // two.
    float match;
    float expectedScale;
};

TEST_F(CanvasLayoutTest, CanvasScalesTheReferenceToTheScreen) {
    // The ratios are taken against 1920x1080. On the 4:3 tablet they are 1.067 for width and 1.422
    // for height, and an even match gives the square root of their product, about 1.232.
    const ScaleCase cases[] = {
        {{1920, 1080}, 0.5f, 1.f},
        {{1280, 720}, 0.5f, 2.f / 3.f},
        {{3840, 2160}, 0.f, 2.f},
        {{2340, 1080}, 1.f, 1.f},              // a tall phone, matched by height
        {{2340, 1080}, 0.f, 2340.f / 1920.f},  // ... and by width
        {{2048, 1536}, 0.5f, std::sqrt(2048.f / 1920.f * 1536.f / 1080.f)},  // 4:3 tablet, geometric mean
    };
    Object* canvasObject = MakeCanvas();
    Canvas* canvas = canvasObject->GetComponent<Canvas>();
    RectTransform* full = MakeRect("Full", canvasObject);
    full->SetStretch();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        canvas->matchWidthOrHeight = c.match;
        ui->SetScreenSize(c.screen);
        ui->Layout();
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.expectedScale, 1e-4f);
        EXPECT_EQ(full->screenRect(), (UiRect{0, 0, c.screen.x, c.screen.y}));
        // Dividing by the scale turns pixels back into units: 1280 pixels at 2/3 are 1920 units,
        // and 2340 pixels at scale 1 are 2340 units, wider than the reference.
        EXPECT_NEAR(full->size().x, c.screen.x / c.expectedScale, 0.05f);
    }
}

struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect expected;  // in pixels on a 1280x720 screen (scale 2/3) inside a 600x300 unit parent
};

// The size is the anchor span plus sizeDelta, and the pivot point sits at the anchor plus the
// position. In the bottom-left case the position (30, 15) becomes (20, 10) pixels, which moves the
// corner from (440, 260) to (460, 270). In the inset case the width is 600 - 60 = 540 units, or
// 360 pixels, starting 20 pixels in at 460.
TEST_F(CanvasLayoutTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // The parent: 600x300 units centred on the screen -> 400x200 pixels at (440, 260).
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 60}, {590, 340, 100, 40}},
        {"bottom-left corner, pivot at its corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {30, 15},
         {150, 60},
         {460, 270, 100, 40}},
        {"top-right corner, pivot at its corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {150, 60},
         {740, 420, 100, 40}},
        {"stretched, inset by 30 units",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-60, -60},
         {460, 280, 360, 160}},
        {"stretched across the top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {440, 420, 400, 40}},
        {"pivot at the right edge",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {0, 0},
         {150, 60},
         {540, 340, 100, 40}},
    };
    ui->SetScreenSize({1280, 720});
    Object* canvas = MakeCanvas();
    RectTransform* parent = MakeRect("Parent", canvas, {0, 0}, {600, 300});
    RectTransform* child = MakeRect("Child", &parent->object());
    // One child serves all cases, so each case must set all five fields, or values from the case
    // before would leak into it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.position;
        child->sizeDelta = c.sizeDelta;
        ui->Layout();
        const UiRect r = child->screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f);
        // Placement worked out on demand must equal the stored result exactly, without the
        // tolerance used above.
        EXPECT_EQ(RectTransform::ComputePlacement(child->object()).rect, r) << "on-demand placement agrees";
    }
}

TEST_F(CanvasLayoutTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    Object* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {200, 100});
    RectTransform* child = MakeRect("Child", &panel->object(), {50, 0}, {20, 20});
    panel->transform().SetLocalScale({2, 2, 1});
    ui->Layout();
    // The panel doubles to 400x200 around its centre at (960, 540), which puts its corner at (760,
    // 440). The child's offset of 50 doubles too, so its centre is at 1060 and its 40-pixel square
    // starts at 1040.
    EXPECT_EQ(panel->screenRect(), (UiRect{760, 440, 400, 200}));
    EXPECT_EQ(child->screenRect(), (UiRect{1040, 520, 40, 40}));
    EXPECT_EQ(child->size(), Vec2(20, 20)) << "sizes stay in the object's own units";
}

TEST_F(CanvasLayoutTest, ObjectsWithoutRectTransformFillTheirParent) {
    Object* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas, {100, 0}, {200, 100});
    Object* plain = engine().CreateObject("Plain", &panel->transform());
    RectTransform* inner = MakeRect("Inner", plain, {0, 0}, {10, 10});
    // With anchors, pivot and position all zero, inner's lower-left corner is that of its parent's
    // area. It can match the panel's corner only if plain, which has no RectTransform, passes the
    // panel's rectangle on.
    inner->anchorMin = inner->anchorMax = inner->pivot = {0, 0};
    ui->Layout();
    EXPECT_EQ(inner->screenRect().min(), panel->screenRect().min());
}

}  // namespace
}  // namespace brisal::testing
