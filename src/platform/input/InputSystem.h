#pragma once
// The engine's input state for one frame: the fingers on the screen, the keyboard, the device's
// back key, the gamepad's left stick and the screen density. The engine owns one instance and
// drives it each frame:
//
//   input.BeginFrame(now);       // ages last frame's state: ended touches go, the rest rest
//   input.Feed(event) ...;       // every raw event the window layer (or a script) produced
//   gestures.Update(input);      // then the game reads Touches(), KeyDown(), BackPressed(), ...
//
// Every phase a finger goes through is visible for at least one frame: an up (or a move) that
// arrives in the frame the finger went down is held back to the next frame, so a quick tap still
// shows Began, then Ended. Events that make no sense (a move for a finger that is not down, a NaN
// position, an unknown axis) are logged and dropped.

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/Touch.h"

namespace brisal {

class InputSystem {
public:
    static constexpr float kDefaultDpi = 160.f;
    static constexpr float kCmPerInch = 2.54f;
    static constexpr std::size_t kMaxTouches = 10;

    void BeginFrame(double now);
    void Feed(const InputEvent& event);
    // Focus lost: every finger is cancelled and every held key released, this frame.
    void ReleaseAll();

    double Now() const { return now_; }

    // This frame's touches in the order the fingers went down, including those that ended.
    const TouchList& Touches() const { return view_; }
    TouchRef FindTouch(std::int64_t fingerId) const;

    bool KeyDown(int key) const { return pressed_.contains(key); }       // went down this frame
    bool KeyHeld(int key) const { return held_.contains(key); }          // is down now
    bool KeyReleased(int key) const { return released_.contains(key); }  // came up this frame
    // The same by the key's place on the keyboard (scancodes::), whatever the layout prints there.
    bool ScancodeDown(int scancode) const { return pressedScancodes_.contains(scancode); }
    bool ScancodeHeld(int scancode) const { return heldScancodes_.contains(scancode); }
    bool ScancodeReleased(int scancode) const { return releasedScancodes_.contains(scancode); }
    // Every scancode that went down this frame, lowest first (a key being chosen for a control).
    std::vector<int> ScancodesDown() const;
    // The device's back key this frame: a Back event, Escape or the Android back key.
    bool BackPressed() const { return backPressed_; }
    // The window lost the focus (or was minimised, or the app went to the background) this frame.
    bool FocusLost() const { return focusLost_; }

    // Each axis in [-1, 1], +y up (the window layer flips SDL's down-positive y axis).
    glm::vec2 LeftStick() const { return leftStick_; }
    // How far the right and left triggers are pulled, 0 to 1.
    float RightTrigger() const { return rightTrigger_; }
    float LeftTrigger() const { return leftTrigger_; }

    // Pixels per centimetre: the override when set, otherwise from the display's DPI.
    float PixelsPerCm() const;
    float DisplayDpi() const { return dpi_; }
    void SetDisplayDpi(float dpi);
    void SetPixelsPerCmOverride(std::optional<float> pixelsPerCm);

private:
    void FeedTouch(const InputEvent& event);
    void TouchDown(const InputEvent& event);
    void TouchMove(const InputEvent& event);
    void TouchEnd(const InputEvent& event, TouchPhase phase);
    void PressKey(const InputEvent& event);
    void ReleaseKey(const InputEvent& event);
    void SetAxis(int axis, float value);
    void Defer(const InputEvent& event);
    Touch* FindMutable(std::int64_t fingerId);
    void MoveTouch(Touch& touch, glm::vec2 position);
    void RebuildView();

    double now_ = 0.0;
    std::vector<std::shared_ptr<Touch>> touches_;
    TouchList view_;
    std::vector<InputEvent> deferred_;
    std::unordered_set<std::int64_t> deferredFingers_;
    std::unordered_set<int> held_;
    std::unordered_set<int> pressed_;
    std::unordered_set<int> released_;
    std::unordered_set<int> heldScancodes_;
    std::unordered_set<int> pressedScancodes_;
    std::unordered_set<int> releasedScancodes_;
    bool backPressed_ = false;
    bool focusLost_ = false;
    glm::vec2 leftStick_{0.f};
    float rightTrigger_ = 0.f;
    float leftTrigger_ = 0.f;
    float dpi_ = kDefaultDpi;
    std::optional<float> pixelsPerCmOverride_;
};

}  // namespace brisal
