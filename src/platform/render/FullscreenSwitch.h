#pragma once
// What F11 asks of the window system, and what to do when it does not listen. A window manager
// makes a window fullscreen; on a display without one (a kiosk, a bare X server) the request is
// acknowledged and nothing happens: SDL then reports the display's size while the window keeps
// its own. So the game draws at the surface's real size, every frame, and this switch watches it:
// a fullscreen that has not changed the surface within a second is done by hand instead (a
// borderless window covering the display), straight away on later presses. Leaving fullscreen
// always sets the window back to the size (and, after covering, the place) it had before.
//
// Plain logic on sizes and times, so it is tested without a display; Window carries it out.

#include "platform/engine/Math.h"

namespace brisal {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

class FullscreenSwitch {
public:
    enum class Request {
        None,
        EnterFullscreen,  // ask the window system for a fullscreen window
        CoverDisplay,     // no fullscreen came: a borderless window at the display's place and size
        LeaveFullscreen,  // back to a window of windowedSize()
        Uncover,          // a bordered window of windowedSize() at windowedPlace() (or centred) again
    };
    static constexpr double kGraceSeconds = 1.0;

    // startFullscreen: the window was opened fullscreen at time now with this surface (which is
    // watched like after F11); windowed is the size it leaves fullscreen for.
    FullscreenSwitch(WindowSize windowed, bool startFullscreen, double now = 0.0, WindowSize surface = {});

    // F11 at time now: the window's size and place in screen units, its drawable surface now.
    Request Toggle(double now, WindowSize window, Vec2 place, WindowSize surface);
    // Each frame: the surface's real size and the display's size in the same pixels.
    Request Follow(double now, WindowSize surface, WindowSize displayPixels);

    bool IsFullscreen() const { return state_ != State::Windowed; }
    bool IsCovering() const { return state_ == State::Covering; }
    WindowSize windowedSize() const { return windowed_; }
    // Where the window stood before F11; unknown for a window opened fullscreen (then centre it).
    Vec2 windowedPlace() const { return place_; }
    bool windowedPlaceKnown() const { return placeKnown_; }

private:
    enum class State { Windowed, Asked, Fullscreen, Covering };
    State state_;
    WindowSize windowed_;
    Vec2 place_{0.f};
    bool placeKnown_ = false;
    WindowSize surfaceAtToggle_;
    double askedAt_ = 0.0;
    bool fullscreenIgnored_ = false;  // the window system ignored a request once: cover at once
};

}  // namespace brisal
