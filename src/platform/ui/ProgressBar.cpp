/*
 * Clamps the value to the bar's range and pushes it to the fill image and rectangle, again on each
 * late update, so direct writes to value also show.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace brisal {

void ProgressBar::SetValue(float v) {
    if (!std::isfinite(v)) {
        Log::Warning("ProgressBar {}: value {} is not a number; showing 0", name(), v);
        v = 0.f;
    }
    value = std::clamp(v, 0.f, kMax);
    UpdateVisuals();
}

void ProgressBar::UpdateVisuals() {
    UiImage* image = fillImage.Get();
    // The bar's own image is used only when neither reference resolves.
    if (!image && !fillRect.Get()) image = GetComponent<UiImage>();
    if (image) {
        if (image->fillMethod == FillMethod::None) image->fillMethod = FillMethod::Horizontal;
        image->fillAmount = normalized();
    }
    if (RectTransform* r = fillRect.Get()) {
        // A value of 25 puts the right anchor at a quarter of the parent's width.
        r->anchorMin.x = 0.f;
        r->anchorMax.x = normalized();
    }
}

}  // namespace brisal
