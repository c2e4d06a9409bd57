/*
 * Evaluates curves and gradients through one shared template, which expects keys already in time
 * order. SortKeys establishes that order and must run before evaluation.
 */
#include "platform/render/EffectCurves.h"

#include <algorithm>

namespace brisal {
namespace {

template <typename Key, typename Value, typename Get>
Value Evaluate(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().t) return get(keys.front());
    if (t >= keys.back().t) return get(keys.back());
    // The early returns guarantee a key on both sides. Keys (0, 1) and (2, 3) at t 0.5 give f 0.25
    // and value 1.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.t; });
    auto prev = next - 1;
    const float span = next->t - prev->t;
    const float f = span > 0.f ? (t - prev->t) / span : 1.f;
    return get(*prev) + (get(*next) - get(*prev)) * f;
}

}  // namespace

float EvaluateCurve(const std::vector<CurveKey>& keys, float t) {
    return Evaluate(keys, t, 1.f, [](const CurveKey& k) { return k.value; });
}

Color EvaluateGradient(const std::vector<GradientKey>& keys, float t) {
    return Evaluate(keys, t, Color(1.f), [](const GradientKey& k) { return k.color; });
}

void SortKeys(std::vector<CurveKey>& keys) {
    // Stability keeps keys of equal time in authored order, which allows a sudden step.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
}

void SortKeys(std::vector<GradientKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.t < b.t; });
}

}  // namespace brisal
