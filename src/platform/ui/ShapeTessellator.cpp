/*
 * Builds shapes from a list of outline points set round the centre of a box and joins them into
 * triangles, or cuts a finished triangle list against half-planes, one triangle at a time.
 * Outlines share one scratch list per thread, so a shape must be done with its outline before the
 * next is begun. Angles run clockwise from the top with y pointing up, and results are added to
 * the caller's list without clearing it.
 */
#include "platform/ui/ShapeTessellator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brisal {

namespace {

// The direction at an angle in degrees clockwise from the top.
Vec2 Clockwise(float degrees) {
    const float r = degrees * kDeg2Rad;
    return {std::sin(r), std::cos(r)};
}

// The outline points of the shape being tessellated: one list per thread, kept between calls.
std::vector<Vec2>& Rim() {
    thread_local std::vector<Vec2> rim;
    rim.clear();
    return rim;
}

// Each outline edge makes one triangle with the centre, so the whole outline must be visible from
// there, as a star's is. Four points give four triangles when closed and three when open.
void Fan(Vec2 centre, const std::vector<Vec2>& rim, bool closed, Triangles& out) {
    const size_t n = rim.size();
    for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
        out.push_back(centre);
        out.push_back(rim[i]);
        out.push_back(rim[(i + 1) % n]);
    }
}

// Points on the ellipse inscribed in box, clockwise from an angle.
const std::vector<Vec2>& EllipsePoints(const UiRect& box, int count, float startDeg, float sweepDeg,
                                       bool includeEnd, std::vector<Vec2>& pts) {
    const Vec2 c = box.center(), r = box.size() * 0.5f;
    // A closed outline leaves out the end point because Fan wraps back to the first one; an open
    // arc needs it. count must be above zero, since the angle is divided by it.
    const int steps = includeEnd ? count + 1 : count;
    for (int i = 0; i < steps; ++i) pts.push_back(c + r * Clockwise(startDeg + sweepDeg * i / count));
    return pts;
}

const std::vector<Vec2>& RoundedRectPoints(const UiRect& box, float radiusFraction, std::vector<Vec2>& pts) {
    // The fraction is of the shorter side: 0.25 on a 200 by 100 box gives a radius of 25, and 0.5
    // rounds the short ends into half circles.
    const float r = std::clamp(radiusFraction, 0.f, 0.5f) * std::min(box.width, box.height);
    if (r <= 0.f) {
        pts.insert(pts.end(), {box.min(), {box.xMax(), box.y}, box.max(), {box.x, box.yMax()}});
        return pts;
    }
    const int seg = std::max(3, ShapeTessellator::SegmentsFor(r) / 4);
    // Corner centres, clockwise from top-right, each arc starting where the previous edge ends.
    const Vec2 corners[4] = {{box.xMax() - r, box.yMax() - r},
                             {box.xMax() - r, box.y + r},
                             {box.x + r, box.y + r},
                             {box.x + r, box.yMax() - r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= seg; ++i) pts.push_back(corners[k] + r * Clockwise(90.f * k + 90.f * i / seg));
    return pts;
}

int SegmentsForSweep(const UiRect& box, float sweep) {
    const float r = std::max(box.width, box.height) * 0.5f;
    return static_cast<int>(std::ceil(ShapeTessellator::SegmentsFor(r) * sweep / 360.f));
}

void Ring(const SpriteShape& s, const UiRect& box, Triangles& out) {
    const float sweep = std::clamp(s.sweep, 0.f, 360.f);
    if (sweep <= 0.f) return;
    const int count = std::max(2, SegmentsForSweep(box, sweep));
    const auto& outer = EllipsePoints(box, count, s.startAngle, sweep, true, Rim());
    const Vec2 c = box.center();
    // Kept under 1 so the band has some thickness. At 0 the inner points all fall on the centre
    // and the ring becomes a pie slice.
    const float k = std::clamp(s.innerRatio, 0.f, 0.999f);
    for (int i = 0; i < count; ++i) {
        const Vec2 o0 = outer[i], o1 = outer[i + 1];
        const Vec2 i0 = c + (o0 - c) * k, i1 = c + (o1 - c) * k;
        out.insert(out.end(), {i0, o0, o1, i0, o1, i1});
    }
}

// A convex polygon small enough to live on the stack: a triangle cut by up to kMaxClipPlanes
// planes gains at most one corner a plane (one spare keeps the bound check below from ever
// cutting a real corner).
struct SmallPolygon {
    std::array<Vec2, 3 + ShapeTessellator::kMaxClipPlanes + 1> points;
    size_t size = 0;
};

void ClipPolygon(const SmallPolygon& poly, const ClipPlane& p, SmallPolygon& out) {
    out.size = 0;
    const size_t n = poly.size;
    for (size_t i = 0; i < n && out.size + 2 <= out.points.size(); ++i) {
        const Vec2 a = poly.points[i], b = poly.points[(i + 1) % n];
        const float da = glm::dot(p.normal, a) - p.offset, db = glm::dot(p.normal, b) - p.offset;
        if (da <= 0.f) out.points[out.size++] = a;
        // A cut point is added only where the edge goes from one side to the other, so a corner
        // lying on the plane is not put in twice and da - db cannot be zero. With da -1 and db 3
        // the cut lies a quarter of the way from a to b.
        if ((da < 0.f && db > 0.f) || (da > 0.f && db < 0.f))
            out.points[out.size++] = a + (b - a) * (da / (da - db));
    }
}

}  // namespace

int ShapeTessellator::SegmentsFor(float radiusPixels) {
    // One segment for every two pixels of radius, within limits: 20 pixels gives 16, 100 gives 50,
    // and 192 or more gives 96.
    return std::clamp(static_cast<int>(radiusPixels * 0.5f), 16, 96);
}

void ShapeTessellator::Tessellate(const SpriteShape& s, const UiRect& rect, Triangles& out) {
    const UiRect box{rect.x + rect.width * s.box.x, rect.y + rect.height * s.box.y,
                     rect.width * (s.box.z - s.box.x), rect.height * (s.box.w - s.box.y)};
    if (box.width <= 0.f || box.height <= 0.f) return;
    const float radius = std::max(box.width, box.height) * 0.5f;
    switch (s.type) {
        case ShapeType::Rect:
            return Fan(box.center(), RoundedRectPoints(box, 0.f, Rim()), true, out);
        case ShapeType::RoundedRect:
            return Fan(box.center(), RoundedRectPoints(box, s.cornerRadius, Rim()), true, out);
        case ShapeType::Circle:
            return Fan(box.center(), EllipsePoints(box, SegmentsFor(radius), 0.f, 360.f, false, Rim()), true,
                       out);
        case ShapeType::Polygon: {
            const int sides = std::clamp(s.sides, 3, 64);
            return Fan(box.center(), EllipsePoints(box, sides, s.rotation, 360.f, false, Rim()), true, out);
        }
        case ShapeType::Star: {
            const int points = std::clamp(s.points, 2, 64);
            std::vector<Vec2>& outer = Rim();
            EllipsePoints(box, points * 2, s.rotation, 360.f, false, outer);
            const Vec2 c = box.center();
            for (size_t i = 1; i < outer.size(); i += 2)
                outer[i] = c + (outer[i] - c) * std::clamp(s.innerRatio, 0.f, 1.f);
            return Fan(c, outer, true, out);
        }
        case ShapeType::Ring:
            return Ring(s, box, out);
    }
}

// out must be a different list from in, because in is still being read while out grows. Planes
// past the limit are ignored, and so are one or two points left over at the end of in.
void ShapeTessellator::Clip(const Triangles& in, std::span<const ClipPlane> planes, Triangles& out) {
    planes = planes.first(std::min(planes.size(), kMaxClipPlanes));
    SmallPolygon poly, cut;
    for (size_t t = 0; t + 2 < in.size(); t += 3) {
        poly.points[0] = in[t];
        poly.points[1] = in[t + 1];
        poly.points[2] = in[t + 2];
        poly.size = 3;
        for (const auto& p : planes) {
            ClipPolygon(poly, p, cut);
            std::swap(poly, cut);
            if (poly.size < 3) break;
        }
        for (size_t i = 1; i + 1 < poly.size; ++i)
            out.insert(out.end(), {poly.points[0], poly.points[i], poly.points[i + 1]});
    }
}

void ShapeTessellator::ClipSector(const Triangles& in, Vec2 c, float fromDeg, float toDeg, Triangles& out) {
    // A sector up to a half turn is the meeting of two half-planes through the centre.
    for (float a0 = fromDeg; a0 < toDeg; a0 += 180.f) {
        // Two planes cannot describe more than a half turn: for 0 to 270 they would leave just the
        // lower right quarter. That sweep is cut as 0 to 180 and then 180 to 270. At exactly 180
        // both planes coincide, which keeps the whole half.
        const float a1 = std::min(toDeg, a0 + 180.f);
        const Vec2 d0 = Clockwise(a0), d1 = Clockwise(a1);
        const ClipPlane halves[2] = {{{-d0.y, d0.x}, glm::dot(Vec2(-d0.y, d0.x), c)},
                                     {{d1.y, -d1.x}, glm::dot(Vec2(d1.y, -d1.x), c)}};
        Clip(in, halves, out);
    }
}

}  // namespace brisal
