#pragma once
// The rectangle of a UI object inside its parent's rectangle. Anchors (fractions of the parent's
// rectangle, min and max corners) say what the rectangle is attached to; the pivot (a fraction of
// the rectangle itself) is the point placed at the anchored position; sizeDelta is the size added
// to the distance between the anchors. Values are in canvas units (the 1920x1080 reference), so a
// layout looks the same on every screen.
//
// The object's Transform still exists: its localScale scales the rectangle (and everything under
// it) about the pivot, for press and pulse effects. Its position and rotation are not used by UI
// layout; move UI elements through anchoredPosition.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/UiRect.h"

namespace brisal {

// A laid-out rectangle on the screen and how many pixels one canvas unit covers there.
struct UiPlacement {
    UiRect rect;
    Vec2 pixelsPerUnit{1.f};
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    // Fills the parent (anchors at the corners, no size delta).
    void SetStretch();
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Where this rectangle lies inside a parent placement, scaled by this object's localScale.
    UiPlacement Place(const UiPlacement& parent) const;
    // An object without a RectTransform fills its parent (with its own localScale).
    static UiPlacement PlaceObject(const Object& object, const UiPlacement& parent);
    // Computes an object's placement now by walking up to its canvas (the UI system's layout pass
    // does this for every object at once). An object outside any canvas fills the screen.
    static UiPlacement ComputePlacement(const Object& object);

    // The placement from the last layout pass (or ComputePlacement through Refresh).
    const UiRect& screenRect() const { return placement_.rect; }
    Vec2 pixelsPerUnit() const { return placement_.pixelsPerUnit; }
    // The rectangle's size in this object's canvas units.
    Vec2 size() const { return placement_.rect.size() / placement_.pixelsPerUnit; }
    void Refresh() { placement_ = ComputePlacement(object()); }

    // Layout pass only.
    void SetPlacement(const UiPlacement& p) { placement_ = p; }

private:
    UiPlacement placement_;
};

}  // namespace brisal
