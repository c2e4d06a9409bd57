#pragma once
// A bar showing a value from 0 to 100: it drives the fill amount of its fill image (its own image
// when none is named) and, if set, the right anchor of a fill rectangle. Values outside the range
// are clamped; a value that is not a number is logged and shown as 0.

#include "platform/engine/ContentRefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace brisal {

class ProgressBar : public Component {
public:
    static constexpr float kMax = 100.f;

    float value = 0.f;
    ComponentRef<UiImage> fillImage;
    ComponentRef<RectTransform> fillRect;

    void SetValue(float v);
    float normalized() const { return value / kMax; }

    void OnStart() override { SetValue(value); }
    void OnLateUpdate() override { SetValue(value); }

private:
    void UpdateVisuals();
};

}  // namespace brisal
