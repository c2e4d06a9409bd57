#pragma once
// A viewport (this object's rectangle) over larger content (a descendant's rectangle) that the
// player drags along the enabled axes. The content never leaves the viewport uncovered: it is
// clamped at its edges, and content smaller than the viewport stays at the top-left. After a drag
// the content coasts with inertia, slowing by decelerationRate per second. Everything under the
// scroll view is clipped to the viewport, for drawing and for the pointer alike.

#include "platform/engine/ContentRefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"

namespace brisal {

class ScrollView : public UiBehaviour {
public:
    ComponentRef<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second

    // 0..1 on each axis: x 0 shows the content's left edge, y 1 shows its top edge.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Vec2 velocity() const { return velocity_; }  // canvas units per second
    void StopMovement() { velocity_ = Vec2(0.f); }
    bool IsDragging() const { return dragging_; }

    bool TakesDrag() const override { return true; }
    void OnBeginDrag(const UiPointerEvent& e) override;
    void OnDrag(const UiPointerEvent& e) override;
    void OnEndDrag(const UiPointerEvent& e) override;
    void OnLateUpdate() override;

private:
    // Moves the content by a distance in pixels (only along enabled axes) and keeps it in bounds.
    // Returns the part of the move the bounds took away.
    Vec2 MoveContent(Vec2 pixels);
    // The move that brings the content back inside its bounds, in pixels.
    Vec2 BoundsCorrection(const UiRect& view, const UiRect& c) const;

    Vec2 velocity_{0.f};
    Vec2 lastPosition_{0.f};
    bool dragging_ = false;
};

}  // namespace brisal
