/*
 * Presses and drags become a fraction of the slider's rectangle, then a value, and all of these go
 * through SetValue, which stores, updates the anchors and raises the signal on a change. Writing
 * value directly skips the clamping and the visuals until the next set.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace brisal {

float Slider::Clamp(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp and then compare unequal to everything, so it would count
    // as a change on each set.
    if (!std::isfinite(v)) {
        Log::Warning("Slider {}: value {} is not a number; using {}", name(), v, lo);
        v = lo;
    }
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float old = value;
    SetValueWithoutNotify(v);
    if (value != old) onValueChanged.Raise(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamp(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero. Reversed ends work: from 10 to 0, value 7.5 gives 0.25.
    if (maxValue == minValue) return 0.f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.f, 1.f);
}

// Brings the configured value into range and places the visuals without telling listeners.
void Slider::OnStart() {
    SetValueWithoutNotify(value);
}

void Slider::Pressed(const UiPointerEvent& e) {
    SetFromPointer(e.position);
}

void Slider::OnDrag(const UiPointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 position) {
    const UiRect r = RectTransform::ComputePlacement(object()).rect;
    const int axis = direction == SliderDirection::LeftToRight ? 0 : 1;
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0.f) return;
    const float t = (position[axis] - r.min()[axis]) / length;
    SetNormalizedValue(std::clamp(t, 0.f, 1.f));
}

void Slider::UpdateVisuals() {
    const int axis = direction == SliderDirection::LeftToRight ? 0 : 1;
    const float t = normalizedValue();
    // Only the anchors along the slider's axis are written; the other axis keeps its layout.
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = 0.f;
        fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = t;
        handle->anchorMax[axis] = t;
    }
}

}  // namespace brisal
