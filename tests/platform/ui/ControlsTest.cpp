/*
 * Works the UI controls as a player would and checks what they report and show. The buttons'
 * handlers append words to one shared string, so a single comparison proves both which signals
 * fired and in what order. Input arrives by three routes: the driver, which finds objects by path
 * such as "Canvas/Play"; pointer actions queued on the UI, which need a processing call or a frame
 * to take effect; and an InputSystem read during the frame. The scroll view tests build a list on
 * the same fixture, so the same string tells a scroll from a click.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "UiFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"

namespace brisal::testing {
namespace {

class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A button that writes its events into the log string.
    Button* MakeButton(const char* name, Object* parent, Vec2 pos = {0, 0}) {
        // The button sits on the same object as its image, and that image is the target graphic
        // whose tint the tests read.
        Button* b = MakeWidget<UiImage>(name, parent, pos, {200, 80})->object().AddComponent<Button>();
        b->onPress.Connect([this] { events += "press "; });
        b->onRelease.Connect([this] { events += "release "; });
        b->onClick.Connect([this] { events += "click "; });
        return b;
    }
    Object* canvas = nullptr;
    std::string events;
};

TEST_F(ControlsTest, ButtonPressesReleasesAndClicks) {
    Button* b = MakeButton("Play", canvas);
    ASSERT_TRUE(driver->Press("Canvas/Play"));
    EXPECT_EQ(events, "press ");
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->TargetGraphic()->tint(), b->pressedColor) << "pressed tint on its image";
    ASSERT_TRUE(driver->Release("Canvas/Play"));
    EXPECT_EQ(events, "press release click ");
    EXPECT_EQ(b->TargetGraphic()->tint(), b->normalColor);
}

TEST_F(ControlsTest, ReleasingAwayFromTheButtonDoesNotClick) {
    MakeButton("Play", canvas);
    ASSERT_TRUE(driver->Press("Canvas/Play"));
    // The point is far from the button, which is 200 by 80 around the middle of the screen. The
    // action is only queued here; the next call delivers it. The button still gets its release, so
    // a press is ended even when no click follows.
    ui->Pointer(PointerAction::Up, {10, 10});
    ui->ProcessPointerEvents();
    EXPECT_EQ(events, "press release ");
}

TEST_F(ControlsTest, UnclickableButtonRaisesNothingUntilMadeClickableAgain) {
    Button* b = MakeButton("Play", canvas);
    b->SetClickable(false);
    EXPECT_FALSE(driver->Click("Canvas/Play"));
    // Calling Click directly is refused too, so code cannot get round the unclickable state. The
    // disabled tint is read only after a frame has run.
    b->Click();
    EXPECT_EQ(events, "");
    Frames(1);
    EXPECT_EQ(b->TargetGraphic()->tint(), b->disabledColor);

    b->SetClickable(true);
    EXPECT_TRUE(driver->Click("Canvas/Play"));
    EXPECT_EQ(events, "press release click ");
}

// One listener hears every button's click (the game's click sound), before the button's own
// handler, which may hide the button or leave the screen.
TEST_F(ControlsTest, ClicksAreAnnouncedFirstUnlessTheButtonOptsOut) {
    struct Case {
        const char* name;
        bool announces, clickable;
        const char* events;
    };
    // The listener captures this fixture and is shared by all buttons of the UI, so its id is kept
    // to disconnect it at the end.
    const int id =
        ui->buttonClicked.Connect([this](Button& b) { events += "announced:" + b.object().name() + " "; });
    // Buttons from earlier rows stay on the canvas. A step of 300 with a width of 200 leaves a gap
    // of 100, so no button covers the next one.
    float x = -600;
    for (const Case& c :
         {Case{"Plain", true, true, "press release announced:Plain click "},
          Case{"Held", false, true, "press release click "}, Case{"Greyed", true, false, ""}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        Button* b = MakeButton(c.name, canvas, {x, 0});
        x += 300;
        b->announceClicks = c.announces;
        b->SetClickable(c.clickable);
        // The result is not checked because the greyed row is meant to fail; the event string is
        // the test for every row.
        driver->Click(std::string("Canvas/") + c.name);
        EXPECT_EQ(events, c.events);
    }
    ui->buttonClicked.Disconnect(id);
}

TEST_F(ControlsTest, ButtonHiddenByItsOwnClickHandlerIsNoLongerClickable) {
    Button* b = MakeButton("Play", canvas);
    // Hides the button while its own click is still being handled. The second click then fails
    // because the object is inactive, not because the button is unclickable.
    b->onClick.Connect([b] { b->object().SetActive(false); });
    EXPECT_TRUE(driver->Click("Canvas/Play"));
    EXPECT_EQ(events, "press release click ");
    EXPECT_FALSE(driver->Click("Canvas/Play"));
    EXPECT_EQ(driver->lastError(), "\"Canvas/Play\" is not an active object");
}

TEST_F(ControlsTest, PointerFromTheInputSystemClicksDuringTheFrame) {
    MakeButton("Play", canvas);
    InputSystem input;
    // The UI is given the address of a local, so the pointer is cleared at the end of the test,
    // before that local goes away.
    ui->SetInput(&input);
    auto feed = [&](InputEventType type, float x, float y) {
        InputEvent e;
        e.type = type;
        e.fingerId = 0;
        e.x = x;
        e.y = y;
        input.Feed(e);
    };
    double now = 0;
    // BeginFrame comes before the events are fed and the UI frame after them, so the touch belongs
    // to the frame that reads it. The finger lifts 2 across and 1 up from where it landed, and
    // that small slip must still count as a click.
    input.BeginFrame(now += 0.02);
    feed(InputEventType::TouchDown, 960, 540);
    Frames(1);
    EXPECT_EQ(events, "press ");
    input.BeginFrame(now += 0.02);
    feed(InputEventType::TouchUp, 962, 541);
    Frames(1);
    EXPECT_EQ(events, "press release click ");
    ui->SetInput(nullptr);
}

TEST_F(ControlsTest, BackKeyIsSeenForExactlyOneFrame) {
    driver->PressBack();
    EXPECT_FALSE(ui->BackPressedThisFrame()) << "latched at the next frame start";
    Frames(1);
    EXPECT_TRUE(ui->BackPressedThisFrame());
    Frames(1);
    EXPECT_FALSE(ui->BackPressedThisFrame());
}

TEST_F(ControlsTest, SliderFollowsTheDragAndReportsChanges) {
    auto* slider = MakeWidget<Slider>("Volume", canvas, {0, 0}, {400, 40});
    slider->minValue = 10;
    slider->maxValue = 20;
    RectTransform* fill = MakeRect("Fill", &slider->object());
    slider->fillRect.Set(fill);
    std::vector<float> changes;
    slider->onValueChanged.Connect([&](float v) { changes.push_back(v); });
    // Nothing sets the value, yet after one frame it reads 10: the slider has brought itself into
    // its new range.
    Frames(1);
    EXPECT_FLOAT_EQ(slider->value, 10.f);

    // The range is 10 wide, so 0.25 along gives 10 + 2.5 = 12.5 as the first reported change, and
    // 0.75 gives 17.5. The fill's right anchor takes the fraction 0.75, not the value.
    ASSERT_TRUE(driver->DragSlider("Canvas/Volume", 0.25f, 0.75f));
    EXPECT_NEAR(slider->value, 17.5f, 1e-3f);
    EXPECT_NEAR(changes.front(), 12.5f, 1e-3f) << "pressing jumps to the finger";
    EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-4f);

    ASSERT_TRUE(driver->DragSlider("Canvas/Volume", 0.5f, 3.f));  // past the end
    EXPECT_FLOAT_EQ(slider->value, 20.f);

    slider->wholeNumbers = true;
    slider->SetValue(13.4f);
    EXPECT_FLOAT_EQ(slider->value, 13.f);
    slider->interactable = false;
    driver->DragSlider("Canvas/Volume", 0.f, 1.f);
    EXPECT_FLOAT_EQ(slider->value, 13.f) << "a slider that is not interactable ignores drags";
}

TEST_F(ControlsTest, ProgressBarClampsToZeroToHundred) {
    UiImage* fill = MakeWidget<UiImage>("Shield", canvas);
    auto* bar = fill->object().AddComponent<ProgressBar>();
    // The value runs from 0 to 100 and the image's fill from 0 to 1, so 50 fills half. NaN needs
    // its own care because every ordered comparison with it is false and a plain clamp can let it
    // through; here it must become 0 and be logged.
    const std::pair<float, float> cases[] = {
        {50, 50}, {-5, 0}, {150, 100}, {100, 100}, {0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [in, expected] : cases) {
        bar->SetValue(in);
        EXPECT_FLOAT_EQ(bar->value, expected) << in;
        EXPECT_FLOAT_EQ(fill->fillAmount, expected / 100.f);
        EXPECT_EQ(fill->fillMethod, FillMethod::Horizontal);
    }
    EXPECT_TRUE(log_.ContainsSubstring("ProgressBar Shield: value nan is not a number"));
}

TEST_F(ControlsTest, ToggleFlipsAndShowsItsCheckMark) {
    auto* toggle = MakeWidget<Toggle>("Music", canvas);
    UiImage* check = MakeWidget<UiImage>("Check", &toggle->object(), {0, 0}, {50, 50});
    // The mark lies over the toggle, so it is taken out of hit testing to keep it from catching
    // the press.
    check->raycastTarget = false;
    toggle->graphic.Set(check);
    // One frame lets the toggle hide the mark for its off state. After the click the mark must
    // show at once, with no frame between.
    Frames(1);
    EXPECT_FALSE(check->enabled());
    EXPECT_TRUE(driver->Click("Canvas/Music"));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->enabled());
}

TEST_F(ControlsTest, CanvasGroupFadesOverRealTime) {
    auto* group = MakeRect("Panel", canvas)->object().AddComponent<CanvasGroup>();
    bool done = false;
    group->FadeOut(0.5f, [&] { done = true; });
    // 15 frames are 0.25 s, half of the fade, so alpha is near 0.5. The 20 that follow bring the
    // total to about 0.58 s, past the end, and only then may the callback have run.
    Frames(15, 1.f / 60.f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_FALSE(done);
    Frames(20, 1.f / 60.f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(group->IsFading());
}

class ScrollViewTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        view = MakeWidget<UiImage>("List", canvas, {0, 0}, {400, 300})->object().AddComponent<ScrollView>();
        content = MakeRect("Content", &view->object());
        // Anchored to the top of the viewport, 1000 units tall.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        // With the anchors and the pivot both at the top edge, a vertical position of 0 means
        // scrolled to the top, and it grows as the content moves up.
        content->pivot = {0.5f, 1};
        // The width is stretched to the viewport's with nothing added. The height leaves 1000 -
        // 300 = 700 units to scroll, the limit the tests below rely on.
        content->sizeDelta = {0, 1000};
        view->content.Set(content);
        Button* row = MakeButton("Row", &content->object(), {0, -200});
        auto* rowRect = row->GetComponent<RectTransform>();
        // The anchors move to the content's top after the button is made, so its offset of -200 is
        // measured from there and the row starts inside the 300-unit viewport, where it can be
        // pressed.
        rowRect->anchorMin = rowRect->anchorMax = {0.5f, 1.f};
        // Lays everything out now, since the tests read positions and drag without running a frame
        // first.
        ui->Layout();
    }
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollViewTest, DragScrollsAndClampsAtBothEnds) {
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1.f) << "starts at the top";
    ASSERT_TRUE(driver->Drag("Canvas/List", {0, 300}));
    EXPECT_NEAR(content->anchoredPosition.y, 300.f, 0.01f);
    // The normalized position runs from 1 at the top to 0 at the bottom, so 300 of 700 units
    // scrolled gives about 0.571.
    EXPECT_NEAR(view->normalizedPosition().y, 1.f - 300.f / 700.f, 1e-3f);

    driver->Drag("Canvas/List", {0, 5000});
    EXPECT_NEAR(content->anchoredPosition.y, 700.f, 0.01f) << "bottom edge meets the viewport's";
    EXPECT_NEAR(view->normalizedPosition().y, 0.f, 1e-4f);

    driver->Drag("Canvas/List", {0, -5000});
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 0.01f);

    driver->Drag("Canvas/List", {500, 0});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.f) << "horizontal scrolling is off";
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewportStaysAtTheTop) {
    // The content is now shorter than the 300-unit viewport, so content height minus viewport
    // height is -200. That must not be used as a scroll limit; the position stays at 0.
    content->sizeDelta.y = 100;
    driver->Drag("Canvas/List", {0, 200});
    EXPECT_NEAR(content->anchoredPosition.y, 0.f, 0.01f);
}

TEST_F(ScrollViewTest, DraggingFromAButtonScrollsWithoutClickingIt) {
    ASSERT_TRUE(driver->Drag("Canvas/List/Content/Row", {0, 100}));
    // The button gets its press and release, but the drag takes away the click.
    EXPECT_EQ(events, "press release ");
    EXPECT_NEAR(content->anchoredPosition.y, 100.f, 0.01f);
    EXPECT_TRUE(driver->Click("Canvas/List/Content/Row")) << "a short press still clicks";
}

TEST_F(ScrollViewTest, ContentCoastsAfterTheDragAndStops) {
    ui->Pointer(PointerAction::Down, {960, 540});
    for (int i = 1; i <= 5; ++i) {
        ui->Pointer(PointerAction::Move, {960, 540.f + 20.f * i});
        // A frame after each move spreads the drag over time, 20 units a frame, which gives the
        // view a speed to carry on with.
        Frames(1);
    }
    // Lifts at 640, where the last move ended (540 + 5 * 20), so the release adds no movement of
    // its own.
    ui->Pointer(PointerAction::Up, {960, 640});
    Frames(1);
    const float released = content->anchoredPosition.y;
    EXPECT_GT(view->velocity().y, 0.f);
    Frames(10);
    EXPECT_GT(content->anchoredPosition.y, released) << "keeps moving";
    Frames(600);
    // The speed is compared with zero exactly, so the coasting has to end in a full stop, and
    // still within the 700-unit limit.
    EXPECT_EQ(view->velocity(), Vec2(0.f));
    EXPECT_LE(content->anchoredPosition.y, 700.f + 0.01f);
}

}  // namespace
}  // namespace brisal::testing
