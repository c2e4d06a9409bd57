/*
 * Turns anchors, pivot and sizes into screen pixels, one parent at a time. ComputePlacement
 * recurses up to the outermost canvas or the topmost object, then places each level inside the
 * result on the way back down.
 */
#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace brisal {

namespace {
Vec2 Scale2(const Object& o) {
    const Vec3& s = o.transform().localScale();
    return {s.x, s.y};
}
}  // namespace

void RectTransform::SetStretch() {
    anchorMin = Vec2(0.f);
    anchorMax = Vec2(1.f);
    sizeDelta = Vec2(0.f);
    anchoredPosition = Vec2(0.f);
}

UiPlacement RectTransform::Place(const UiPlacement& parent) const {
    const UiRect& p = parent.rect;
    const Vec2 lo = p.min() + p.size() * anchorMin;
    const Vec2 hi = p.min() + p.size() * anchorMax;
    // Anchor distances are already in pixels, but anchoredPosition and sizeDelta are canvas units
    // and need converting. In a parent 1000 pixels wide at 2 pixels per unit, anchors 0 and 1 with
    // sizeDelta -100 give a width of 800, starting at 100 for a centred pivot.
    const Vec2 pivotPos = lo + (hi - lo) * pivot + anchoredPosition * parent.pixelsPerUnit;
    const Vec2 scale = Scale2(object());
    const Vec2 size = (hi - lo + sizeDelta * parent.pixelsPerUnit) * scale;
    const Vec2 min = pivotPos - size * pivot;
    // Passing the scale on in pixelsPerUnit makes children's offsets and sizes grow with this
    // object.
    return {{min.x, min.y, size.x, size.y}, parent.pixelsPerUnit * scale};
}

UiPlacement RectTransform::PlaceObject(const Object& object, const UiPlacement& parent) {
    if (const auto* rt = object.GetComponent<RectTransform>()) return rt->Place(parent);
    const Vec2 scale = Scale2(object);
    const Vec2 size = parent.rect.size() * scale;
    const Vec2 min = parent.rect.center() - size * 0.5f;
    return {{min.x, min.y, size.x, size.y}, parent.pixelsPerUnit * scale};
}

UiPlacement RectTransform::ComputePlacement(const Object& object) {
    const Vec2 screen = UiSystem::CurrentScreenSize();
    const Canvas* canvas = object.GetComponent<Canvas>();
    const Object* parent = object.parent();
    // Only an outermost canvas starts from the screen; a nested one falls through and is placed
    // like other objects.
    if (canvas && (!parent || !parent->GetComponentInParent<Canvas>())) return canvas->RootPlacement(screen);
    if (!parent) return {{0.f, 0.f, screen.x, screen.y}, Vec2(1.f)};
    return PlaceObject(object, ComputePlacement(*object.parent()));
}

}  // namespace brisal
