#include "platform/audio/ClipDefinition.h"

#include <algorithm>
#include <cmath>

namespace brisal {

double Sweep::At(double u) const {
    u = std::clamp(u, 0.0, 1.0);
    if (curve == SweepCurve::Exponential && start > 0.0 && end > 0.0) return start * std::pow(end / start, u);
    return start + (end - start) * u;
}

double Envelope::At(double t, double length) const {
    if (t < 0.0 || t >= length) return 0.0;
    // A release longer than the sound would leave nothing audible; it takes at most half of it.
    double gate = length - std::min(release, length * 0.5);
    auto held = [&](double x) {
        if (x < attack) return x / attack;
        x -= attack;
        if (x < decay) return 1.0 - (1.0 - sustain) * (x / decay);
        return sustain;
    };
    if (t < gate) return held(t);
    // Released: fall from wherever the envelope stood at the gate to silence at the end.
    return held(gate) * (1.0 - (t - gate) / (length - gate));
}

}  // namespace brisal
