/*
 * Follows a fullscreen request until it takes effect and tells the caller what to do to the window
 * next. Toggle records the time and surface size; Follow, called repeatedly, compares against them
 * and falls back to covering the display when nothing has changed within kGraceSeconds. That
 * failure is remembered, so later toggles cover at once.
 */
#include "platform/render/FullscreenSwitch.h"

namespace brisal {

FullscreenSwitch::FullscreenSwitch(WindowSize windowed, bool startFullscreen, double now, WindowSize surface)
    : state_(startFullscreen ? State::Asked : State::Windowed),
      windowed_(windowed),
      surfaceAtToggle_(surface),
      askedAt_(now) {}

FullscreenSwitch::Request FullscreenSwitch::Toggle(double now, WindowSize window, Vec2 place,
                                                   WindowSize surface) {
    switch (state_) {
        case State::Windowed:
            // Stored only on the way out of the windowed state, so a fullscreen or covering size
            // does not overwrite it.
            windowed_ = window;
            place_ = place;
            placeKnown_ = true;
            surfaceAtToggle_ = surface;
            askedAt_ = now;
            state_ = fullscreenIgnored_ ? State::Covering : State::Asked;
            return fullscreenIgnored_ ? Request::CoverDisplay : Request::EnterFullscreen;
        case State::Asked:
        case State::Fullscreen:
            state_ = State::Windowed;
            return Request::LeaveFullscreen;
        case State::Covering:
            state_ = State::Windowed;
            return Request::Uncover;
    }
    return Request::None;
}

FullscreenSwitch::Request FullscreenSwitch::Follow(double now, WindowSize surface, WindowSize displayPixels) {
    if (state_ != State::Asked) return Request::None;
    // A surface already as large as the display may show no change, so equality counts as success
    // too.
    if (surface != surfaceAtToggle_ || surface == displayPixels) {
        state_ = State::Fullscreen;
        return Request::None;
    }
    if (now - askedAt_ < kGraceSeconds) return Request::None;
    fullscreenIgnored_ = true;
    state_ = State::Covering;
    return Request::CoverDisplay;
}

}  // namespace brisal
