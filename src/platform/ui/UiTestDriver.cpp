/*
 * Turns a widget's path into pointer events at a screen point and sends them through the
 * UiSystem's own queue and hit-testing. A gesture takes its point from the widget's placement,
 * asks LandsOn what the pointer would hit there, then passes each event through Send. The events
 * go out even when LandsOn says no, so the UI reacts as it would to a finger; that answer only
 * shapes the result and the error text.
 */
#include "platform/ui/UiTestDriver.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace brisal {

UiTestDriver::UiTestDriver(Engine& engine) : engine_(engine), ui_(engine.GetSystem<UiSystem>()) {
    // The engine takes ownership of the new system and ui_ is a plain pointer into it, so the
    // driver must not be used after the engine is gone.
    if (!ui_) ui_ = engine.AddSystem(std::make_unique<UiSystem>());
}

Object* UiTestDriver::Find(std::string_view path) {
    return engine_.Find(path);
}

// Returns false in every case so that callers can log, store the reason and leave in one
// statement. A later success does not clear lastError_.
bool UiTestDriver::Fail(std::string message) {
    lastError_ = std::move(message);
    Log::Info("UI test driver: {}", lastError_);
    return false;
}

void UiTestDriver::Send(PointerAction action, Vec2 position) {
    ui_->Pointer(action, position);
    // Dispatching at once lets a whole gesture finish inside one call; otherwise the event would
    // wait for the next frame start.
    ui_->ProcessPointerEvents();
}

std::optional<Vec2> UiTestDriver::CentreOf(std::string_view path) {
    Object* o = Find(path);
    if (!o) {
        Fail(fmt::format("\"{}\" is not an active object", path));
        return std::nullopt;
    }
    return RectTransform::ComputePlacement(*o).rect.center();
}

bool UiTestDriver::LandsOn(Object& target, Vec2 position) {
    // Raycast answers from the last layout, so without this a widget that was just shown or moved
    // would be tested at its old place.
    ui_->Layout();
    Object* hit = ui_->Raycast(position);
    if (!hit)
        return Fail(fmt::format("nothing catches the pointer at ({}, {}) over \"{}\"", position.x, position.y,
                                target.name()));
    // A hit on a descendant counts, such as a label drawn over its button, because the topmost
    // object is often a child.
    if (hit != &target && !hit->transform().IsChildOf(target.transform()))
        return Fail(fmt::format("\"{}\" is covered by \"{}\"", target.name(), hit->name()));
    return true;
}

bool UiTestDriver::IsHittable(std::string_view path) {
    const auto c = CentreOf(path);
    return c && LandsOn(*Find(path), *c);
}

bool UiTestDriver::Click(std::string_view path) {
    const auto c = CentreOf(path);
    if (!c) return false;
    Object& target = *Find(path);
    // Checked before the events go out, because a click handler may change what lies under the
    // pointer.
    const bool lands = LandsOn(target, *c);
    bool clicked = false;
    Button* button = target.GetComponent<Button>();
    Toggle* toggle = target.GetComponent<Toggle>();
    // The handlers write to a local by reference, so both must be disconnected before this call
    // returns.
    const int bid = button ? button->onClick.Connect([&] { clicked = true; }) : 0;
    const int tid = toggle ? toggle->onValueChanged.Connect([&](bool) { clicked = true; }) : 0;
    Send(PointerAction::Down, *c);
    Send(PointerAction::Up, *c);
    if (button) button->onClick.Disconnect(bid);
    if (toggle) toggle->onValueChanged.Disconnect(tid);
    if (clicked) return true;
    // LandsOn has already stored the reason, which a message from here would overwrite.
    if (!lands) return false;
    if (!button && !toggle) return Fail(fmt::format("\"{}\" has no button or toggle", path));
    return Fail(
        fmt::format("\"{}\" did not react (not clickable, or under a group that is not interactable)", path));
}

bool UiTestDriver::Press(std::string_view path) {
    const auto c = CentreOf(path);
    if (!c) return false;
    const bool lands = LandsOn(*Find(path), *c);
    // The pointer stays down after this call, until an Up is sent.
    Send(PointerAction::Down, *c);
    return lands;
}

bool UiTestDriver::Release(std::string_view path) {
    const auto c = CentreOf(path);
    if (!c) return false;
    const bool lands = LandsOn(*Find(path), *c);
    Send(PointerAction::Up, *c);
    return lands;
}

bool UiTestDriver::DragSlider(std::string_view path, float from, float to) {
    Object* o = Find(path);
    if (!o) return Fail(fmt::format("\"{}\" is not an active object", path));
    const Slider* slider = o->GetComponent<Slider>();
    if (!slider) return Fail(fmt::format("\"{}\" has no slider", path));
    const UiRect r = RectTransform::ComputePlacement(*o).rect;
    // Maps a fraction to a point on the middle line of the rectangle: with x 100 and width 200,
    // 0.25 gives x 150. Fractions outside 0 to 1 stop at the ends.
    auto at = [&](float t) {
        t = std::clamp(t, 0.f, 1.f);
        return slider->direction == SliderDirection::LeftToRight ? Vec2(r.x + r.width * t, r.center().y)
                                                                 : Vec2(r.center().x, r.y + r.height * t);
    };
    const bool lands = LandsOn(*o, at(from));
    Send(PointerAction::Down, at(from));
    constexpr int kSteps = 8;
    // From 0.2 to 1.0 the moves go to 0.3, 0.4 and so on; the eighth is already at the end point.
    for (int i = 1; i <= kSteps; ++i) Send(PointerAction::Move, at(from + (to - from) * i / kSteps));
    Send(PointerAction::Up, at(to));
    return lands;
}

bool UiTestDriver::Drag(std::string_view path, Vec2 pixels, int steps) {
    const auto c = CentreOf(path);
    if (!c) return false;
    const bool lands = LandsOn(*Find(path), *c);
    // With zero or fewer steps no Move would be sent and the release would jump straight to the
    // end.
    steps = std::max(1, steps);
    Send(PointerAction::Down, *c);
    // The cast avoids integer division, which would give 0 until the last step. 80 pixels in 8
    // steps move 10 at a time.
    for (int i = 1; i <= steps; ++i) Send(PointerAction::Move, *c + pixels * (float(i) / steps));
    Send(PointerAction::Up, *c + pixels);
    return lands;
}

void UiTestDriver::PressBack() {
    // Only marks the key as pending; BackPressedThisFrame turns true at the next frame start.
    ui_->PressBack();
}

std::optional<std::string> UiTestDriver::ReadText(std::string_view path) {
    Object* o = Find(path);
    if (!o) {
        Fail(fmt::format("\"{}\" is not an active object", path));
        // No value means there was nothing to read, which keeps a failure apart from a Text whose
        // string is empty.
        return std::nullopt;
    }
    const Text* text = o->GetComponentInChildren<Text>();
    if (!text) {
        Fail(fmt::format("\"{}\" has no text", path));
        return std::nullopt;
    }
    return text->text;
}

}  // namespace brisal
