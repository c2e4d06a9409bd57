#pragma once
// Easing curves: map a tween's linear progress in [0, 1] to the eased fraction of the way.

namespace brisal {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut
};

float ApplyEase(Ease ease, float t);

}  // namespace brisal
