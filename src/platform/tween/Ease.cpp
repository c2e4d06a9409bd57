/*
 * Turns linear progress into an eased fraction running from 0 to 1; the quadratic and cubic Out
 * curves mirror their In curves through u = 1 - t.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Math.h"

namespace brisal {

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    const float u = 1 - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return 1 - u * u;
        case Ease::QuadInOut:
            // The halves meet at 0.5: t = 0.25 gives 0.125, and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut:
            return 1 - u * u * u;
        case Ease::CubicInOut:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        case Ease::SineIn:
            return 1 - std::cos(t * kPi * 0.5f);
        case Ease::SineOut:
            return std::sin(t * kPi * 0.5f);
        case Ease::SineInOut:
            return 0.5f * (1 - std::cos(t * kPi));
    }
    // Reached only by a value outside the enumerators, which eases linearly.
    return t;
}

}  // namespace brisal
