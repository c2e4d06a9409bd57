#pragma once
// Drives the UI the way a player would, for tests and the autoplay bot: finds a widget by its
// object path ("Canvas/Panel/PlayButton"), lays the UI out, and presses the screen at the centre
// of the widget's rectangle through the real hit-testing. Nothing is called on the widget directly,
// so a covered, hidden or unclickable button fails to click exactly as it would for a finger.
// Each call reports failure as false plus a line in lastError().

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace brisal {

class Engine;
class Object;
class UiSystem;
enum class PointerAction;

class UiTestDriver {
public:
    // Uses the engine's UiSystem, adding one if it has none.
    explicit UiTestDriver(Engine& engine);

    // Down and up at the widget's centre; true when the object's button (or toggle) was clicked.
    bool Click(std::string_view path);
    // Down (or up) at the widget's centre; true when the pointer landed on the widget.
    bool Press(std::string_view path);
    bool Release(std::string_view path);
    // Presses a slider at a fraction (0..1) of its length, drags to another and lets go.
    bool DragSlider(std::string_view path, float fromFraction, float toFraction);
    // Presses at the widget's centre, moves by a distance in pixels in steps, and lets go.
    bool Drag(std::string_view path, Vec2 pixels, int steps = 8);
    void PressBack();

    // The string of the Text on the object (or its first Text below it).
    std::optional<std::string> ReadText(std::string_view path);
    // The screen rectangle's centre, after a fresh layout.
    std::optional<Vec2> CentreOf(std::string_view path);
    // True when the object is active and the pointer at its centre lands on it or inside it.
    bool IsHittable(std::string_view path);

    Object* Find(std::string_view path);
    const std::string& lastError() const { return lastError_; }
    UiSystem& ui() { return *ui_; }

private:
    bool Fail(std::string message);
    void Send(PointerAction action, Vec2 position);
    bool LandsOn(Object& target, Vec2 position);

    Engine& engine_;
    UiSystem* ui_;
    std::string lastError_;
};

}  // namespace brisal
