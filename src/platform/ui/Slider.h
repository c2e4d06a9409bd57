#pragma once
// A value between minValue and maxValue picked by pressing or dragging along the slider's
// rectangle (left to right, or bottom to top). The fill rectangle's right (or top) anchor and the
// handle's anchors follow the value; onValueChanged is raised when the value actually changes.

#include "platform/engine/ContentRefs.h"
#include "platform/engine/Signal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEnumCodec.h"

namespace brisal {

enum class SliderDirection { LeftToRight, BottomToTop };

template <>
struct UiEnumNames<SliderDirection> {
    static constexpr std::pair<SliderDirection, const char*> kNames[] = {
        {SliderDirection::LeftToRight, "LeftToRight"}, {SliderDirection::BottomToTop, "BottomToTop"}};
};
template <>
struct JsonCodec<SliderDirection> : UiEnumCodec<SliderDirection> {};

class Slider : public Selectable {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    ComponentRef<RectTransform> fillRect;
    ComponentRef<RectTransform> handleRect;
    Signal<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    bool TakesDrag() const override { return true; }
    void OnStart() override;
    void OnDrag(const UiPointerEvent& e) override;

protected:
    void Pressed(const UiPointerEvent& e) override;

private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
};

}  // namespace brisal
