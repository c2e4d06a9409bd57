#pragma once
// Turns sprite shapes into triangles in screen pixels, and cuts triangles down to a fill (the
// first part of a horizontal or vertical bar, or a clockwise sweep from the top for a radial
// fill). Ellipses get more segments the larger they are drawn. Everything appends to a list the
// caller keeps, so an image that changes every frame (a gauge, a timer) reuses its storage.

#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSprite.h"

namespace brisal {

using Triangles = std::vector<Vec2>;  // three points per triangle

// A half-plane: points p with dot(normal, p) <= offset are kept.
struct ClipPlane {
    Vec2 normal{0.f};
    float offset = 0.f;
};

class ShapeTessellator {
public:
    // Appends a shape placed inside rect.
    static void Tessellate(const SpriteShape& shape, const UiRect& rect, Triangles& out);
    // Appends the parts of the triangles inside every plane (at most kMaxClipPlanes of them).
    static constexpr size_t kMaxClipPlanes = 8;
    static void Clip(const Triangles& in, std::span<const ClipPlane> planes, Triangles& out);
    // Appends the part inside a clockwise sector of the rect's centre, from fromDeg to toDeg
    // (degrees clockwise from the top, 0..360).
    static void ClipSector(const Triangles& in, Vec2 centre, float fromDeg, float toDeg, Triangles& out);
    static int SegmentsFor(float radiusPixels);
};

}  // namespace brisal
