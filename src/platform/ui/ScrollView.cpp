/*
 * Moves a content rectangle behind a view by drag, by inertia or to a normalized position, with
 * MoveContent as the common path that keeps it within bounds. Drag events move the content at
 * once, while OnLateUpdate measures the resulting speed and, after release, keeps the content
 * gliding at it. Movement is passed in pixels, but anchoredPosition and velocity_ are in the
 * parent's canvas units.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace brisal {

namespace {
constexpr float kStopSpeed = 1.f;  // canvas units per second

// Returns the shift that closes a gap between content and view on one axis. For a view 0 to 100,
// content at 20 to 220 gives -20 and content at -120 to 80 gives 20. Content that fits is pinned
// to one edge: the left horizontally, the top vertically, as y points up.
float AxisCorrection(float viewMin, float viewMax, float cMin, float cMax, bool alignToMax) {
    if (cMax - cMin <= viewMax - viewMin) return alignToMax ? viewMax - cMax : viewMin - cMin;
    if (cMin > viewMin) return viewMin - cMin;
    if (cMax < viewMax) return viewMax - cMax;
    return 0.f;
}
}  // namespace

Vec2 ScrollView::BoundsCorrection(const UiRect& v, const UiRect& c) const {
    return {horizontal ? AxisCorrection(v.x, v.xMax(), c.x, c.xMax(), false) : 0.f,
            vertical ? AxisCorrection(v.y, v.yMax(), c.y, c.yMax(), true) : 0.f};
}

Vec2 ScrollView::MoveContent(Vec2 pixels) {
    RectTransform* c = content.Get();
    if (!c) return Vec2(0.f);
    if (!horizontal) pixels.x = 0.f;
    if (!vertical) pixels.y = 0.f;
    const UiPlacement parent =
        c->object().parent() ? RectTransform::ComputePlacement(*c->object().parent()) : UiPlacement{};
    // The floor avoids dividing by zero when a parent is scaled to nothing.
    const Vec2 unit = glm::max(parent.pixelsPerUnit, Vec2(1e-6f));
    c->anchoredPosition += pixels / unit;
    const UiRect view = RectTransform::ComputePlacement(object()).rect;
    const UiRect moved = RectTransform::PlaceObject(c->object(), parent).rect;
    const Vec2 fix = BoundsCorrection(view, moved);
    // The move is applied first and then corrected, so content never rests past an edge. The
    // correction is returned so that the caller can tell which axis hit a bound.
    c->anchoredPosition += fix / unit;
    // Stores the final placement now, so screenRect is current before the next layout pass.
    c->SetPlacement(RectTransform::PlaceObject(c->object(), parent));
    return fix;
}

Vec2 ScrollView::normalizedPosition() const {
    const RectTransform* c = content.Get();
    if (!c) return Vec2(0.f, 1.f);
    const UiRect v = RectTransform::ComputePlacement(object()).rect;
    const UiRect r = RectTransform::ComputePlacement(c->object()).rect;
    const Vec2 range = r.size() - v.size();
    // Content that fits has no range to divide by, so it reports left and top, matching where
    // AxisCorrection pins it.
    return {range.x > 0.f ? (v.x - r.x) / range.x : 0.f, range.y > 0.f ? (v.y - r.y) / range.y : 1.f};
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    RectTransform* c = content.Get();
    if (!c) return;
    const UiRect v = RectTransform::ComputePlacement(object()).rect;
    const UiRect r = RectTransform::ComputePlacement(c->object()).rect;
    const Vec2 range = glm::max(r.size() - v.size(), Vec2(0.f));
    // With a view from 0 to 100 and content 300 high, 1 puts the content's lower edge at -200,
    // showing its top, and 0 puts it at 0, showing its bottom.
    const Vec2 target = v.min() - glm::clamp(n, Vec2(0.f), Vec2(1.f)) * range;
    MoveContent(target - r.min());
    StopMovement();
}

void ScrollView::OnBeginDrag(const UiPointerEvent&) {
    dragging_ = true;
    velocity_ = Vec2(0.f);
    if (RectTransform* c = content.Get()) lastPosition_ = c->anchoredPosition;
}

void ScrollView::OnDrag(const UiPointerEvent& e) {
    MoveContent(e.delta);
}

void ScrollView::OnEndDrag(const UiPointerEvent&) {
    dragging_ = false;
}

void ScrollView::OnLateUpdate() {
    RectTransform* c = content.Get();
    const float dt = Time::unscaledDeltaTime();
    // A frame with no elapsed time would divide by zero in the speed below.
    if (!c || dt <= 0.f) return;
    if (dragging_) {
        // The speed the content follows the finger at, smoothed over a few frames.
        const Vec2 speed = (c->anchoredPosition - lastPosition_) / dt;
        // The weight grows with frame time: 0.02 seconds takes in 20% of the new speed, and the
        // cap at 1 prevents overshoot on frames longer than 0.1 seconds.
        velocity_ = glm::mix(velocity_, speed, std::min(1.f, dt * 10.f));
    } else if (inertia && glm::length(velocity_) > 0.f) {
        const UiPlacement parent =
            c->object().parent() ? RectTransform::ComputePlacement(*c->object().parent()) : UiPlacement{};
        const Vec2 fix = MoveContent(velocity_ * dt * parent.pixelsPerUnit);
        // Hitting a bound stops only that axis, so a diagonal glide carries on along the other.
        if (fix.x != 0.f) velocity_.x = 0.f;
        if (fix.y != 0.f) velocity_.y = 0.f;
        // decelerationRate is the share of speed kept after one second, whatever the frame rate:
        // at 0.25, half remains after half a second.
        velocity_ *= std::pow(decelerationRate, dt);
        if (glm::length(velocity_) < kStopSpeed) velocity_ = Vec2(0.f);
    } else if (!inertia) {
        velocity_ = Vec2(0.f);
    }
    lastPosition_ = c->anchoredPosition;
}

}  // namespace brisal
