#pragma once
// Small value types that effect content is tuned with: a random range ("startSpeed": [4, 6] or just
// 5), a curve of a few keys (a particle's size over its life) and a colour gradient. Keys are kept
// sorted by time; evaluation is linear between keys and holds the end values outside them.

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/JsonCodec.h"
#include "platform/engine/Math.h"

namespace brisal {

// A value drawn uniformly from [min, max] each time it is used.
struct FloatRange {
    float min = 0.f;
    float max = 0.f;

    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}  // NOLINT: a single number is a fixed range
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

struct CurveKey {
    float t = 0.f;
    float value = 1.f;
};

struct GradientKey {
    float t = 0.f;
    Color color{1.f};
};

// Empty curves and gradients mean "no change" (1 and white).
float EvaluateCurve(const std::vector<CurveKey>& keys, float t);
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t);
// Sorts keys read from content, so authors may write them in any order.
void SortKeys(std::vector<CurveKey>& keys);
void SortKeys(std::vector<GradientKey>& keys);

template <>
struct JsonCodec<FloatRange> {
    static void Read(const nlohmann::json& j, FloatRange& out, ReadContext& ctx) {
        if (j.is_number()) {
            out = FloatRange(j.get<float>());
        } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            out = FloatRange(j[0].get<float>(), j[1].get<float>());
            if (out.min > out.max) std::swap(out.min, out.max);
        } else {
            ctx.Expected("a number or [min, max]", j);
        }
    }
    static nlohmann::json Write(const FloatRange& r) {
        if (r.min == r.max) return r.min;
        return nlohmann::json::array({r.min, r.max});
    }
};

// Enumerations that content names by lower-case word ("cone", "world").
template <typename E>
struct NamedEnumCodec {
    template <size_t N>
    static void Read(const nlohmann::json& j, E& out, ReadContext& ctx,
                     const std::pair<E, const char*> (&names)[N]) {
        if (!j.is_string()) return ctx.Expected("a name", j);
        const std::string s = j.get<std::string>();
        std::string known;
        for (const auto& [value, name] : names) {
            if (s == name) {
                out = value;
                return;
            }
            known += known.empty() ? name : std::string(", ") + name;
        }
        ctx.Error("unknown value \"" + s + "\" (expected one of " + known + ")");
    }
    template <size_t N>
    static nlohmann::json Write(E v, const std::pair<E, const char*> (&names)[N]) {
        for (const auto& [value, name] : names)
            if (value == v) return name;
        return static_cast<int>(v);
    }
};

}  // namespace brisal
