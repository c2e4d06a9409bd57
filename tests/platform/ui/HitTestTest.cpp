/*
 * Checks which object a pointer position lands on, both by asking ui->Raycast directly and by
 * clicking paths through the driver. The fixture stacks a 400 by 400 cover over a 100 by 100
 * button, both centred on a 1920 by 1080 screen, so the point (960, 540) lies inside both. The
 * tests then change the stacking, the groups, the clipping or the active state and look at what is
 * hit. Raycast works on laid-out rectangles, so the tests call Layout after a change before they
 * cast.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiImage.h"

namespace brisal::testing {
namespace {

// A button at the centre of the screen with a full-screen panel over it (a later sibling).
class HitTestTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        // The button shares its object with the image, so a hit on the image's object is a hit on
        // the button.
        button = MakeWidget<UiImage>("Play", canvas)->object().AddComponent<Button>();
        button->onClick.Connect([this] { ++clicks; });
        // Created after the button under the same canvas, which makes it the later sibling; it
        // spans x 760 to 1160 and y 340 to 740.
        cover = MakeWidget<UiImage>("Cover", canvas, {0, 0}, {400, 400});
        group = cover->object().AddComponent<CanvasGroup>();
    }
    Object* canvas = nullptr;
    Button* button = nullptr;
    UiImage* cover = nullptr;
    CanvasGroup* group = nullptr;
    int clicks = 0;
};

TEST_F(HitTestTest, LaterSiblingsAreOnTopAndRaycastTargetsCanBeSwitchedOff) {
    ui->Layout();
    EXPECT_EQ(ui->Raycast({960, 540}), &cover->object());
    EXPECT_FALSE(driver->Click("Canvas/Play"));
    // A covered target makes the driver refuse the click, and the message uses object names rather
    // than paths.
    EXPECT_EQ(driver->lastError(), "\"Play\" is covered by \"Cover\"");

    cover->raycastTarget = false;
    EXPECT_TRUE(driver->Click("Canvas/Play"));
    EXPECT_EQ(clicks, 1);
}

struct GroupCase {
    const char* what;
    float alpha;
    bool interactable, blocksRaycasts;
    const char* hit;  // the object the pointer lands on
};

TEST_F(HitTestTest, CanvasGroupsDecideWhetherTheCoverCatchesThePointer) {
    // Either alpha 0 or blocksRaycasts off lets the pointer through to the button. Half
    // transparency does not, and neither does switching interactable off: such a cover still
    // swallows the pointer.
    const GroupCase cases[] = {
        {"plain cover", 1.f, true, true, "Cover"},
        {"cover that does not block raycasts", 1.f, true, false, "Play"},
        {"fully transparent cover", 0.f, true, true, "Play"},
        {"half transparent cover", 0.5f, true, true, "Cover"},
        {"cover that is not interactable still blocks", 1.f, false, true, "Cover"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All three fields are written for each row, so no row depends on the one before.
        group->alpha = c.alpha;
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocksRaycasts;
        ui->Layout();
        Object* hit = ui->Raycast({960, 540});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.hit);
    }
}

struct ButtonGroupCase {
    const char* what;
    bool outerInteractable, outerBlocks, innerIgnoresParent;
    bool clicked;
};

TEST_F(HitTestTest, AButtonUnderGroupsClicksOnlyWhenTheGroupsAllowIt) {
    // The cover would catch the centre point before the button, so it is taken out first.
    cover->object().SetActive(false);
    // Canvas/Outer/Inner/Play: the button moves under two nested groups.
    Object* outer = &MakeRect("Outer", canvas, {0, 0}, {400, 400})->object();
    Object* inner = &MakeRect("Inner", outer, {0, 0}, {400, 400})->object();
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    button->transform().SetParent(&inner->transform(), false);

    // Either outer setting alone stops the click. With ignoreParentGroups on, the inner group cuts
    // the button off from the outer one, and its own untouched settings let the click through.
    const ButtonGroupCase cases[] = {
        {"all open", true, true, false, true},
        {"outer group not interactable", false, true, false, false},
        {"outer group blocks no raycasts", true, false, false, false},
        {"inner group ignores the outer one that is not interactable", false, true, true, true},
        {"inner group ignores the outer one that blocks nothing", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outerGroup->interactable = c.outerInteractable;
        outerGroup->blocksRaycasts = c.outerBlocks;
        innerGroup->ignoreParentGroups = c.innerIgnoresParent;
        clicks = 0;
        EXPECT_EQ(driver->Click("Canvas/Outer/Inner/Play"), c.clicked) << driver->lastError();
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    }
}

TEST_F(HitTestTest, HigherSortingOrderCanvasIsHitFirst) {
    cover->object().SetActive(false);
    // The first canvas has sorting order 0, so 5 puts this one above it and the later -1 puts it
    // below.
    Object* popup = MakeCanvas("Popup", 5);
    MakeWidget<UiImage>("Blocker", popup, {0, 0}, {300, 300});
    ui->Layout();
    EXPECT_EQ(ui->Raycast({960, 540})->name(), "Blocker");
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    ui->Layout();
    EXPECT_EQ(ui->Raycast({960, 540})->name(), "Play");
}

TEST_F(HitTestTest, ScrollViewClipsThePointerToItsViewport) {
    cover->object().SetActive(false);
    auto* view = MakeWidget<ScrollView>("List", canvas, {0, 300}, {200, 200});
    UiImage* row =
        MakeWidget<UiImage>("Row", &view->object(), {0, -100}, {200, 100});  // half below the viewport
    ui->Layout();
    const UiRect r = row->object().GetComponent<RectTransform>()->screenRect();
    // The viewport's lower edge is at y 740 and the row runs from 690 to 790. Ten below its top is
    // 780, inside the viewport; ten above its bottom is 700, outside it.
    EXPECT_EQ(ui->Raycast({r.center().x, r.yMax() - 10}), &row->object());
    EXPECT_NE(ui->Raycast({r.center().x, r.y + 10}), &row->object());
}

TEST_F(HitTestTest, InactiveAndDisabledWidgetsAreNotHit) {
    cover->object().SetActive(false);
    ui->Layout();
    EXPECT_EQ(ui->Raycast({960, 540}), &button->object());
    // The object itself stays active here; disabling its two components is enough to take it out
    // of the hit test.
    button->object().GetComponent<UiImage>()->SetEnabled(false);
    button->SetEnabled(false);
    ui->Layout();
    EXPECT_EQ(ui->Raycast({960, 540}), nullptr);
    EXPECT_EQ(ui->Raycast({10, 10}), nullptr) << "empty screen space catches nothing";
}

}  // namespace
}  // namespace brisal::testing
