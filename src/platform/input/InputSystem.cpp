/*
 * Builds each frame's touches, key sets and axis values out of raw events. BeginFrame ages the
 * touch records and clears the one-frame key sets, then replays the events held back last frame;
 * Feed sends an event to the handler for its type. Fingers live as shared records in touches_,
 * changed in place and shown to readers through view_. An event that would hide a finger's
 * touch-down or end goes to deferred_, and that finger's later events queue behind it. Held keys,
 * stick and triggers carry over between frames.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/input/KeyCodes.h"

namespace brisal {
namespace {

bool IsFinite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool IsBackKey(int key) {
    return key == keys::kEscape || key == keys::kAndroidBack;
}

}  // namespace

void InputSystem::BeginFrame(double now) {
    // An equal time is accepted. A backward or non-finite one would make deltaTime negative or
    // NaN, so the old time stays and the rest of the frame runs as usual.
    if (!std::isfinite(now) || now < now_) {
        Log::Warning("[Input] Frame time {} is not after {}; keeping the previous time", now, now_);
    } else {
        now_ = now;
    }
    // Must come before the loop below, which sets the remaining records to Stationary and would
    // otherwise bring ended touches back to life.
    std::erase_if(touches_, [](const std::shared_ptr<Touch>& t) { return !t->IsDown(); });
    for (auto& touch : touches_) {
        touch->phase = TouchPhase::Stationary;
        touch->deltaPosition = glm::vec2(0.f);
        // lastUpdateTime is left alone, so a resting finger's value grows: last changed at 1.0, it
        // reads 0.1 in the frame at 1.1 and 0.2 in the frame at 1.2.
        touch->deltaTime = static_cast<float>(now_ - touch->lastUpdateTime);
    }
    pressed_.clear();
    released_.clear();
    pressedScancodes_.clear();
    releasedScancodes_.clear();
    backPressed_ = false;
    focusLost_ = false;

    // Events held back from last frame are replayed in their order; they may hold back again.
    std::vector<InputEvent> replay = std::move(deferred_);
    // Both containers must be empty before the replay: Feed may defer again, and a finger still
    // listed in deferredFingers_ would have its events put straight back, frame after frame.
    deferred_.clear();
    deferredFingers_.clear();
    for (const InputEvent& event : replay) Feed(event);
    // Needed even when nothing was replayed, so that the touches erased above leave the view too.
    RebuildView();
}

void InputSystem::Feed(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel:
            FeedTouch(event);
            return;
        case InputEventType::KeyDown:
            PressKey(event);
            return;
        case InputEventType::KeyUp:
            ReleaseKey(event);
            return;
        case InputEventType::Back:
            backPressed_ = true;
            return;
        case InputEventType::FocusLost:
            // Raises the flag and nothing more; fingers and keys stay down until ReleaseAll is
            // called.
            focusLost_ = true;
            return;
        case InputEventType::GamepadAxis:
            SetAxis(event.axis, event.value);
            return;
    }
    Log::Warning("[Input] Unknown event type {}", static_cast<int>(event.type));
}

void InputSystem::ReleaseAll() {
    for (auto& touch : touches_) {
        // A touch that ended earlier this frame keeps its phase and times.
        if (!touch->IsDown()) continue;
        touch->phase = TouchPhase::Cancelled;
        touch->deltaTime = static_cast<float>(now_ - touch->lastUpdateTime);
        touch->lastUpdateTime = now_;
    }
    // Left in place, these would be replayed next frame, and a held-back touch-down would start a
    // new touch after the cancel.
    deferred_.clear();
    deferredFingers_.clear();
    // With the held sets emptied, a key-up that still arrives later finds nothing to erase in
    // ReleaseKey, so the release is not reported again.
    for (int key : held_) released_.insert(key);
    held_.clear();
    for (int scancode : heldScancodes_) releasedScancodes_.insert(scancode);
    heldScancodes_.clear();
    leftStick_ = glm::vec2(0.f);
}

TouchRef InputSystem::FindTouch(std::int64_t fingerId) const {
    // TouchDown adds no second record for a finger that has one, so the first match is the only
    // one. A finger that lifted this frame is still found, until the next BeginFrame.
    for (const auto& touch : touches_) {
        if (touch->fingerId == fingerId) return touch;
    }
    return nullptr;
}

Touch* InputSystem::FindMutable(std::int64_t fingerId) {
    for (auto& touch : touches_) {
        if (touch->fingerId == fingerId) return touch.get();
    }
    return nullptr;
}

void InputSystem::FeedTouch(const InputEvent& event) {
    // Down, up, down, up of one finger in frame 1 shows Began and holds back three events. Frame 2
    // replays the first up as Ended and holds back the rest; frame 3 shows Began again, and frame
    // 4 Ended.
    if (deferredFingers_.contains(event.fingerId)) {
        Defer(event);  // keeps this finger's events in order behind the one already held back
        return;
    }
    switch (event.type) {
        case InputEventType::TouchDown:
            TouchDown(event);
            break;
        case InputEventType::TouchMove:
            TouchMove(event);
            break;
        case InputEventType::TouchUp:
            TouchEnd(event, TouchPhase::Ended);
            break;
        case InputEventType::TouchCancel:
            TouchEnd(event, TouchPhase::Cancelled);
            break;
        default:
            break;
    }
}

void InputSystem::TouchDown(const InputEvent& event) {
    const glm::vec2 position(event.x, event.y);
    if (!IsFinite(position)) {
        Log::Warning("[Input] Touch down of finger {} at a non-finite position; ignored", event.fingerId);
        return;
    }
    Touch* existing = FindMutable(event.fingerId);
    if (existing && !existing->IsDown()) {
        Defer(event);  // the same finger lifted this frame; its new touch starts next frame
        return;
    }
    if (existing) {
        Log::Warning("[Input] Touch down of finger {} that is already down; taken as a move", event.fingerId);
        TouchMove(event);
        return;
    }
    // Touches that ended this frame are still in the list and count too. A refused finger gets no
    // record, so its later moves and its up are logged and dropped.
    if (touches_.size() >= kMaxTouches) {
        Log::Warning("[Input] More than {} fingers down; finger {} ignored", kMaxTouches, event.fingerId);
        return;
    }
    auto touch = std::make_shared<Touch>();
    touch->fingerId = event.fingerId;
    touch->position = position;
    touch->phase = TouchPhase::Began;
    touch->lastUpdateTime = now_;
    touches_.push_back(std::move(touch));
    // Only a change in which touches exist needs a new view; new phases and positions reach it
    // through the shared records.
    RebuildView();
}

void InputSystem::TouchMove(const InputEvent& event) {
    const glm::vec2 position(event.x, event.y);
    Touch* touch = FindMutable(event.fingerId);
    if (!touch) {
        Log::Warning("[Input] Touch move of finger {} that is not down; ignored", event.fingerId);
        return;
    }
    if (!IsFinite(position)) {
        Log::Warning("[Input] Touch move of finger {} to a non-finite position; ignored", event.fingerId);
        return;
    }
    if (touch->phase == TouchPhase::Began || !touch->IsDown()) {
        Defer(event);  // the touch-down (or the end) owns this frame
        return;
    }
    if (position == touch->position) return;
    // Only the frame's first real move sets the time. By a second one lastUpdateTime already
    // equals now_, and computing deltaTime again would give 0.
    if (touch->phase == TouchPhase::Stationary) {
        touch->phase = TouchPhase::Moved;
        touch->deltaTime = static_cast<float>(now_ - touch->lastUpdateTime);
        touch->lastUpdateTime = now_;
    }
    MoveTouch(*touch, position);
}

void InputSystem::TouchEnd(const InputEvent& event, TouchPhase phase) {
    Touch* touch = FindMutable(event.fingerId);
    if (!touch || !touch->IsDown()) {
        Log::Warning("[Input] Touch {} of finger {} that is not down; ignored", TouchPhaseName(phase),
                     event.fingerId);
        return;
    }
    if (touch->phase == TouchPhase::Began) {
        Defer(event);  // a tap inside one frame still shows its touch-down first
        return;
    }
    const glm::vec2 position(event.x, event.y);
    if (IsFinite(position)) {
        MoveTouch(*touch, position);
    } else {
        // Still end the touch: dropping the end would leave a finger stuck down.
        Log::Warning("[Input] Touch {} of finger {} at a non-finite position; ended where it was",
                     TouchPhaseName(phase), event.fingerId);
    }
    touch->phase = phase;
    touch->deltaTime = static_cast<float>(now_ - touch->lastUpdateTime);
    touch->lastUpdateTime = now_;
}

void InputSystem::MoveTouch(Touch& touch, glm::vec2 position) {
    // Adds up over the frame's events: from x 100, a move to 130 and an up at 140 give 30 + 10 =
    // 40.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
}

void InputSystem::Defer(const InputEvent& event) {
    deferred_.push_back(event);
    deferredFingers_.insert(event.fingerId);
}

void InputSystem::RebuildView() {
    view_.assign(touches_.begin(), touches_.end());
}

// A key may come with only one of its codes: a layout's key without a character has no keycode,
// and scripted keys have no place on a keyboard.
void InputSystem::PressKey(const InputEvent& event) {
    if (event.key == 0 && event.scancode == 0) {
        Log::Warning("[Input] Key down without a key code or scancode; ignored");
        return;
    }
    // Scancode and keycode are tracked apart, and this half must run before the return below,
    // which also leaves when there is no keycode.
    if (event.scancode != 0 && heldScancodes_.insert(event.scancode).second)
        pressedScancodes_.insert(event.scancode);
    if (event.key == 0 || !held_.insert(event.key).second) return;  // auto-repeat of a held key
    pressed_.insert(event.key);
    // The SDL conversion already turns these keys into Back events, so this serves KeyDown events
    // that come from elsewhere, such as a script.
    if (IsBackKey(event.key)) backPressed_ = true;
}

// A key that went down before the window had focus comes up without a down; nothing to release.
void InputSystem::ReleaseKey(const InputEvent& event) {
    // Keys are not held back as touches are: one that goes down and up within a frame is in both
    // the pressed and the released set, and no longer held.
    if (event.scancode != 0 && heldScancodes_.erase(event.scancode) != 0)
        releasedScancodes_.insert(event.scancode);
    if (event.key != 0 && held_.erase(event.key) != 0) released_.insert(event.key);
}

void InputSystem::SetAxis(int axis, float value) {
    if (axis < 0 || axis > 3) {
        Log::Warning("[Input] Gamepad axis {} is not a left-stick or trigger axis; ignored", axis);
        return;
    }
    // std::clamp would let a NaN through, and the value would then stay until the next event for
    // that axis.
    if (!std::isfinite(value)) {
        Log::Warning("[Input] Gamepad axis {} value is not finite; ignored", axis);
        return;
    }
    if (axis == 2)
        rightTrigger_ = std::clamp(value, 0.f, 1.f);
    else if (axis == 3)
        leftTrigger_ = std::clamp(value, 0.f, 1.f);
    else
        leftStick_[axis] = std::clamp(value, -1.f, 1.f);
}

std::vector<int> InputSystem::ScancodesDown() const {
    std::vector<int> down(pressedScancodes_.begin(), pressedScancodes_.end());
    // The set has no defined order; sorting gives callers the same result for the same keys.
    std::sort(down.begin(), down.end());
    return down;
}

float InputSystem::PixelsPerCm() const {
    // With the default 160 DPI and no override this is 160 / 2.54, about 63 pixels per centimetre.
    return pixelsPerCmOverride_ ? *pixelsPerCmOverride_ : dpi_ / kCmPerInch;
}

void InputSystem::SetDisplayDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0.f) {
        Log::Warning("[Input] Display DPI {} is not usable; keeping {}", dpi, dpi_);
        return;
    }
    dpi_ = dpi;
}

void InputSystem::SetPixelsPerCmOverride(std::optional<float> pixelsPerCm) {
    // Unlike a bad DPI, a bad override does not keep the previous one: it is removed, and the DPI
    // decides again. An empty value removes it as well, without a warning.
    if (pixelsPerCm && (!std::isfinite(*pixelsPerCm) || *pixelsPerCm <= 0.f)) {
        Log::Warning("[Input] Screen density override {} pixels/cm is not usable; using the display's",
                     *pixelsPerCm);
        pixelsPerCmOverride_.reset();
        return;
    }
    pixelsPerCmOverride_ = pixelsPerCm;
}

}  // namespace brisal
