#include <gtest/gtest.h>

#include <vector>

#include "platform/render/FullscreenSwitch.h"

namespace brisal {
namespace {

using R = FullscreenSwitch::Request;
constexpr WindowSize kWindow{1280, 720};
constexpr WindowSize kDisplay{1920, 1080};
const Vec2 kPlace{320, 180};

// One step of a session: an F11 or a frame that sees the surface at some size.
struct Step {
    double at;
    bool toggle;         // F11 (else a frame)
    WindowSize surface;  // the real surface now
    R expect;
};

struct SwitchCase {
    const char* name;
    bool startFullscreen;
    WindowSize startSurface;
    std::vector<Step> steps;
    bool fullscreenAtEnd;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class FullscreenSessions : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(FullscreenSessions, AskCoverAndRestoreAsTheWindowSystemAnswers) {
    const SwitchCase& c = GetParam();
    FullscreenSwitch sw(kWindow, c.startFullscreen, 0.0, c.startSurface);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const R got =
            s.toggle ? sw.Toggle(s.at, kWindow, kPlace, s.surface) : sw.Follow(s.at, s.surface, kDisplay);
        EXPECT_EQ(int(got), int(s.expect)) << "step " << i << " at " << s.at;
    }
    EXPECT_EQ(sw.IsFullscreen(), c.fullscreenAtEnd);
    EXPECT_EQ(sw.windowedSize(), kWindow);
}

INSTANTIATE_TEST_SUITE_P(
    Window, FullscreenSessions,
    ::testing::Values(
        // A window manager resizes the surface: nothing more to do; F11 again restores the size.
        SwitchCase{"WindowManagerHonoursIt",
                   false,
                   kWindow,
                   {{0.0, true, kWindow, R::EnterFullscreen},
                    {0.1, false, kWindow, R::None},
                    {0.2, false, kDisplay, R::None},
                    {5.0, false, kDisplay, R::None},
                    {6.0, true, kDisplay, R::LeaveFullscreen}},
                   false},
        // No window manager: the surface never changes, so after the grace the window covers the
        // display by hand, and F11 again puts it back where and as large as it was.
        SwitchCase{"NoWindowManager",
                   false,
                   kWindow,
                   {{0.0, true, kWindow, R::EnterFullscreen},
                    {0.5, false, kWindow, R::None},
                    {1.1, false, kWindow, R::CoverDisplay},
                    {1.2, false, kDisplay, R::None},
                    {3.0, true, kDisplay, R::Uncover}},
                   false},
        // Once ignored, later presses cover at once instead of waiting again.
        SwitchCase{"NoWindowManagerSecondTime",
                   false,
                   kWindow,
                   {{0.0, true, kWindow, R::EnterFullscreen},
                    {1.5, false, kWindow, R::CoverDisplay},
                    {2.0, true, kDisplay, R::Uncover},
                    {3.0, true, kWindow, R::CoverDisplay},
                    {9.0, false, kWindow, R::None}},
                   true},
        // F11 twice within the grace: back to the window, and no late cover.
        SwitchCase{"ToggledBackBeforeTheGrace",
                   false,
                   kWindow,
                   {{0.0, true, kWindow, R::EnterFullscreen},
                    {0.3, true, kWindow, R::LeaveFullscreen},
                    {2.0, false, kWindow, R::None}},
                   false},
        // A window already as large as the display counts as fullscreen when it stays so.
        SwitchCase{"WindowAlreadyTheDisplaysSize",
                   false,
                   kWindow,
                   {{0.0, true, kDisplay, R::EnterFullscreen}, {2.0, false, kDisplay, R::None}},
                   true},
        // Started with --fullscreen: F11 leaves for the window size asked for at start.
        SwitchCase{"StartedFullscreen",
                   true,
                   kDisplay,
                   {{0.5, false, kDisplay, R::None},
                    {2.0, false, kDisplay, R::None},
                    {3.0, true, kDisplay, R::LeaveFullscreen}},
                   false},
        // Started with --fullscreen on a display without a window manager: covered after the grace.
        SwitchCase{"StartedFullscreenWithoutWindowManager",
                   true,
                   kWindow,
                   {{0.5, false, kWindow, R::None},
                    {1.2, false, kWindow, R::CoverDisplay},
                    {3.0, true, kDisplay, R::Uncover}},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FullscreenSwitch, RemembersTheWindowAsItWasAtEachPress) {
    FullscreenSwitch sw(kWindow, false);
    sw.Toggle(0.0, WindowSize{1000, 600}, Vec2(10, 20), WindowSize{1000, 600});
    EXPECT_EQ(sw.Follow(2.0, WindowSize{1000, 600}, kDisplay), R::CoverDisplay);
    EXPECT_EQ(sw.Toggle(3.0, kDisplay, Vec2(0, 0), kDisplay), R::Uncover);
    EXPECT_EQ(sw.windowedSize(), (WindowSize{1000, 600}));
    EXPECT_EQ(sw.windowedPlace(), Vec2(10, 20));
}

}  // namespace
}  // namespace brisal
