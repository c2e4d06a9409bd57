#pragma once
// A rectangle on the screen in pixels, origin bottom-left, y up (the same space as touches and the
// renderer's 2D overlay).

#include <algorithm>

#include "platform/engine/Math.h"

namespace brisal {

struct UiRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    static UiRect FromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    UiRect Intersect(const UiRect& o) const {
        const Vec2 lo = glm::max(min(), o.min());
        const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return FromMinMax(lo, hi);
    }
    bool operator==(const UiRect&) const = default;
};

}  // namespace brisal
