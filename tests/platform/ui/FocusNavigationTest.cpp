#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

namespace brisal::testing {
namespace {

using D = FocusDirection;

// ---- The choices on rectangles alone ----

// Centre at (x, y), w by h.
UiRect At(float x, float y, float w = 200, float h = 80) {
    return {x - w / 2, y - h / 2, w, h};
}

struct DirectionCase {
    const char* name;
    std::vector<UiRect> buttons;
    int from;
    D direction;
    int expect;
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusDirections : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(FocusDirections, PickTheNearestButtonAhead) {
    const DirectionCase& c = GetParam();
    EXPECT_EQ(FocusNavigator::InDirection(c.buttons, c.from, c.direction), c.expect);
}

// A column (0 top, 1, 2), a button right of the top one (3) and a corner icon far up-right (4).
const std::vector<UiRect> kMenu = {At(960, 700), At(960, 560), At(960, 420), At(1300, 700),
                                   At(1800, 1000, 100, 100)};

INSTANTIATE_TEST_SUITE_P(
    Ui, FocusDirections,
    ::testing::Values(
        DirectionCase{"DownTheColumn", kMenu, 0, D::Down, 1},
        DirectionCase{"UpTheColumn", kMenu, 2, D::Up, 1},
        DirectionCase{"RightToTheButtonInLine", kMenu, 0, D::Right, 3},
        DirectionCase{"UpFromTheTopReachesTheCornerIcon", kMenu, 3, D::Up, 4},
        DirectionCase{"NothingBelowTheBottom", kMenu, 2, D::Down, FocusNavigator::kNone},
        DirectionCase{"NothingLeftOfTheColumn", kMenu, 1, D::Left, FocusNavigator::kNone},
        // From the middle one, right goes to the nearest ahead even when it sits a row higher.
        DirectionCase{"RightFromAnotherRow", kMenu, 1, D::Right, 3},
        // A wide button under two narrow ones is straight below each of them.
        DirectionCase{
            "WideButtonBelowTwo", {At(800, 600), At(1100, 600), At(950, 400, 700, 100)}, 1, D::Down, 2},
        // Between one a little off line and one far but in line, the near one wins; in line breaks ties.
        DirectionCase{"NearBeatsFarInLine", {At(960, 700), At(1000, 550), At(960, 200)}, 0, D::Down, 1},
        DirectionCase{"InLineBreaksATie", {At(960, 700), At(1200, 500), At(960, 500)}, 0, D::Down, 2},
        DirectionCase{"BadFromIndex", kMenu, 9, D::Down, FocusNavigator::kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FocusFirst, StartsAtTheHighestButtonInTheMiddleNotACornerIcon) {
    const UiRect screen{0, 0, 1920, 1080};
    EXPECT_EQ(FocusNavigator::First(kMenu, screen), 0);
    // Two side by side in the middle: the left one.
    EXPECT_EQ(FocusNavigator::First(std::vector<UiRect>{At(1240, 400), At(680, 400), At(960, 200)}, screen),
              1);
    // Nothing in the middle: the highest of all.
    EXPECT_EQ(FocusNavigator::First(std::vector<UiRect>{At(100, 200), At(1800, 900)}, screen), 1);
    EXPECT_EQ(FocusNavigator::First(std::vector<UiRect>{}, screen), FocusNavigator::kNone);
}

// ---- The focus on real screens, driven by keys and the pad ----

class FocusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui->SetInput(&input);
        canvas = MakeCanvas("Menu", 1);
    }
    void TearDown() override {
        ui->SetInput(nullptr);
        UiTest::TearDown();
    }
    Button* MakeButton(const char* name, Object* parent, Vec2 pos, Vec2 size = {300, 100}) {
        Button* b = MakeWidget<UiImage>(name, parent, pos, size)->object().AddComponent<Button>();
        b->onClick.Connect([this, name] { clicks += std::string(name) + " "; });
        return b;
    }
    // One frame with these events.
    void Frame(std::vector<InputEvent> events = {}, float dt = 1.f / 60.f) {
        input.BeginFrame(now += dt);
        for (const InputEvent& e : events) input.Feed(e);
        Frames(1, dt);
    }
    static InputEvent Key(int key, bool down, int scancode = 0) {
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.key = key;
        e.scancode = scancode;
        return e;
    }
    // A tap of a key: down in one frame, up in the next.
    void Tap(int key, int scancode = 0) {
        Frame({Key(key, true, scancode)});
        Frame({Key(key, false, scancode)});
    }
    void Arrow(int scancode) { Tap(scancode | keys::kScancodeMask, scancode); }
    std::string FocusedName() const {
        const Selectable* s = ui->Focused();
        return s ? s->object().name() : "";
    }

    InputSystem input;
    double now = 0;
    Object* canvas = nullptr;
    std::string clicks;
};

TEST_F(FocusTest, FirstKeyShowsTheFocusThenArrowsMoveItAndEnterPresses) {
    MakeButton("Play", canvas, {0, -100});
    MakeButton("Hangar", canvas, {0, -250});
    MakeButton("Settings", canvas, {800, 450}, {150, 100});
    Frame();
    EXPECT_EQ(ui->Focused(), nullptr) << "no focus shows before a focus key";
    Arrow(scancodes::kDown);
    EXPECT_EQ(FocusedName(), "Play") << "the first press only shows the focus";
    Arrow(scancodes::kDown);
    EXPECT_EQ(FocusedName(), "Hangar");
    Arrow(scancodes::kDown);
    EXPECT_EQ(FocusedName(), "Hangar") << "nothing further down";
    Arrow(scancodes::kUp);
    Arrow(scancodes::kUp);
    EXPECT_EQ(FocusedName(), "Settings");
    Tap(keys::kReturn);
    EXPECT_EQ(clicks, "Settings ");
}

// A key pressed and let go between two frames still moves the focus once.
TEST_F(FocusTest, ATapInsideOneFrameMovesOnce) {
    MakeButton("Play", canvas, {0, 0});
    MakeButton("Hangar", canvas, {0, -150});
    Arrow(scancodes::kDown);
    const int down = scancodes::kDown | keys::kScancodeMask;
    Frame({Key(down, true, scancodes::kDown), Key(down, false, scancodes::kDown)});
    EXPECT_EQ(FocusedName(), "Hangar");
    Frame({Key(keys::kReturn, true), Key(keys::kReturn, false)});
    EXPECT_EQ(clicks, "Hangar ");
}

TEST_F(FocusTest, PadDpadStickAndAWorkTheSameWay) {
    Button* play = MakeButton("Play", canvas, {-250, 0});
    MakeButton("Quit", canvas, {250, 0});
    Tap(keys::kGamepadA);
    EXPECT_EQ(FocusedName(), "Play");
    EXPECT_EQ(clicks, "") << "A that shows the focus presses nothing";
    Tap(keys::kGamepadDpadRight);
    EXPECT_EQ(FocusedName(), "Quit");
    InputEvent stick;
    stick.type = InputEventType::GamepadAxis;
    stick.axis = 0;
    stick.value = -0.9f;
    Frame({stick});
    EXPECT_EQ(FocusedName(), "Play");
    // Held: one step now, then repeats only after the delay (there is nothing further left).
    Frame();
    stick.value = 0.f;
    Frame({stick});
    Frame({Key(keys::kGamepadA, true)});
    EXPECT_TRUE(play->IsPressed()) << "A down presses like a finger down";
    EXPECT_EQ(clicks, "");
    Frame({Key(keys::kGamepadA, false)});
    EXPECT_EQ(clicks, "Play ");
    EXPECT_FALSE(play->IsPressed());
}

TEST_F(FocusTest, HeldDirectionRepeatsAfterTheDelay) {
    for (int i = 0; i < 5; ++i) MakeButton(("B" + std::to_string(i)).c_str(), canvas, {0, 400.f - 150.f * i});
    Arrow(scancodes::kDown);
    ASSERT_EQ(FocusedName(), "B0");
    Frame({Key(keys::kGamepadDpadDown, true)});
    EXPECT_EQ(FocusedName(), "B1");
    for (int i = 0; i < 20; ++i) Frame();  // 0.33 s: before the delay
    EXPECT_EQ(FocusedName(), "B1");
    for (int i = 0; i < 12; ++i) Frame();  // past 0.45 s
    EXPECT_EQ(FocusedName(), "B2");
    for (int i = 0; i < 10; ++i) Frame();  // one interval more
    EXPECT_EQ(FocusedName(), "B3");
}

TEST_F(FocusTest, SkipsHiddenDisabledCoveredAndUnfocusableButtons) {
    MakeButton("Top", canvas, {0, 300});
    MakeButton("Hidden", canvas, {0, 150})->object().SetActive(false);
    MakeButton("Disabled", canvas, {0, 0})->SetClickable(false);
    MakeButton("Flight", canvas, {0, -150})->focusable = false;
    Object* faded = &MakeRect("Faded", canvas, {0, -300}, {400, 140})->object();
    faded->AddComponent<CanvasGroup>()->interactable = false;
    MakeButton("InFaded", faded, {0, 0});
    MakeButton("Covered", canvas, {0, -450});
    // A panel over the lowest button catches presses: it cannot be reached, so no focus goes there.
    MakeWidget<UiImage>("Blocker", canvas, {0, -450}, {600, 160});
    MakeWidget<UiImage>("Slider", canvas, {500, 300}, {300, 60})->object().AddComponent<Slider>();
    Arrow(scancodes::kDown);
    ASSERT_EQ(FocusedName(), "Top");
    Arrow(scancodes::kDown);
    EXPECT_EQ(FocusedName(), "Top") << "nothing below Top can take the focus";
    Arrow(scancodes::kRight);
    EXPECT_EQ(FocusedName(), "Top") << "a slider is dragged, not pressed";
}

TEST_F(FocusTest, APopupTakesTheFocusAndGivesItBackNearWhereItWas) {
    MakeButton("Resume", canvas, {0, 100});
    MakeButton("Quit", canvas, {0, -100});
    Object* popup = MakeCanvas("Popup", 5);
    MakeWidget<UiImage>("Cover", popup, {0, 0}, {1920, 1080});
    MakeButton("Yes", popup, {-250, -80});
    MakeButton("No", popup, {250, -80});
    popup->SetActive(false);
    Arrow(scancodes::kDown);
    Arrow(scancodes::kDown);
    ASSERT_EQ(FocusedName(), "Quit");
    popup->SetActive(true);
    Frame();
    EXPECT_EQ(FocusedName(), "Yes") << "a new canvas on top starts at its first button";
    Arrow(scancodes::kRight);
    EXPECT_EQ(FocusedName(), "No");
    popup->SetActive(false);
    Frame();
    EXPECT_EQ(FocusedName(), "Quit") << "back to the button it left for the popup";
}

// A popup inside the same canvas (over a blocker): the focus goes to its nearest button.
TEST_F(FocusTest, APopupOnTheSameCanvasStartsNearTheFocus) {
    MakeButton("Resume", canvas, {0, 100});
    MakeButton("Quit", canvas, {0, -100});
    Object* popup = &MakeWidget<UiImage>("QuitPopup", canvas, {0, 0}, {1920, 1080})->object();
    MakeButton("Confirm", popup, {-250, -150});
    MakeButton("Cancel", popup, {250, -150});
    popup->SetActive(false);
    Arrow(scancodes::kDown);
    Arrow(scancodes::kDown);
    ASSERT_EQ(FocusedName(), "Quit");
    popup->SetActive(true);
    Frame();
    EXPECT_EQ(FocusedName(), "Confirm");
    Arrow(scancodes::kRight);
    Tap(keys::kReturn);
    EXPECT_EQ(clicks, "Cancel ");
    popup->SetActive(false);
    Frame();
    EXPECT_EQ(FocusedName(), "Quit");
}

TEST_F(FocusTest, APointerPressHidesTheFocusAndAHeldAFromBeforeClicksNothing) {
    MakeButton("Play", canvas, {0, 0});
    Frame({Key(keys::kGamepadA, true)});  // held before the focus showed (firing, say)
    EXPECT_EQ(FocusedName(), "Play");
    Frame({Key(keys::kGamepadA, false)});
    EXPECT_EQ(clicks, "") << "a release of a press the focus never saw";
    ui->Pointer(PointerAction::Down, {960, 540});
    Frame();
    EXPECT_EQ(ui->Focused(), nullptr);
    ui->Pointer(PointerAction::Up, {960, 540});
    Frame();
    EXPECT_EQ(clicks, "Play ") << "the pointer's own click";
}

TEST_F(FocusTest, TheFocusedButtonHasAFrameDrawnAroundIt) {
    MakeButton("Play", canvas, {0, 0});
    Frame();
    ui->BuildDrawList();
    const int plain = ui->drawList().TriangleCount();
    Arrow(scancodes::kDown);
    ui->BuildDrawList();
    EXPECT_EQ(ui->drawList().TriangleCount(), plain + 16) << "two frames of four bars";
}

}  // namespace
}  // namespace brisal::testing
