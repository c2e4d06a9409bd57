/*
 * Turns a primitive type or name into a finished triangle mesh. Each shape function sets up a
 * FlatBuilder with a colour and a reference point on the inner side of its faces, feeds it
 * triangles, and ends with Finish, which hands the vertices to the Mesh. Round shapes describe a
 * profile of (radius, height) pairs that Revolve sweeps about the y axis, with Cap closing flat
 * ends. Shape code may list corners in either direction, because FlatBuilder works out the
 * winding. MakeShared is the route by name: ParseType, then Build, then a new shared mesh.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace brisal::primitives {
namespace {

// Collects flat-shaded triangles of a convex shape. Each triangle is wound so that its normal,
// cross(b - a, c - a), points away from the shape's centre: seen from outside, faces run
// clockwise, which is what the renderer treats as front-facing in the game's left-handed axes.
class FlatBuilder {
public:
    FlatBuilder(const Color& color, const Vec3& center) : color_(color), center_(center) {}

    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
        Vec3 n = glm::cross(b - a, c - a);
        // The length is twice the triangle's area. Returning before the division keeps NaN normals
        // out of the mesh.
        const float length = glm::length(n);
        if (length < 1e-9f) return;  // degenerate (the pole of a sphere ring)
        n /= length;
        // Runs from the reference point to the triangle's centroid. On the box's top face the
        // centroid has y = 0.5, so a normal of (0, -1, 0) gives a dot product of -0.5 and the
        // triangle is turned over. The texture coordinates must be swapped along with b and c, or
        // the image would no longer match the corners.
        const Vec3 outward = (a + b + c) / 3.f - center_;
        if (glm::dot(n, outward) < 0.f) {
            std::swap(b, c);
            std::swap(ub, uc);
            n = -n;
        }
        // Vertices are not shared between triangles: faces meeting at a corner need different
        // normals there to look flat.
        vertices_.push_back({a, n, color_, ua});
        vertices_.push_back({b, n, color_, ub});
        vertices_.push_back({c, n, color_, uc});
    }
    void Triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
        Triangle(a, b, c, Vec2(0.f), Vec2(1.f, 0.f), Vec2(0.f, 1.f));
    }
    // Quad a-b-c-d in order around its edge.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0},
              Vec2 uc = {1, 1}, Vec2 ud = {0, 1}) {
        // Splits along the diagonal a-c, and each half is oriented separately. Passing the corners
        // as a, c, b, d would make the halves overlap and leave part of the quad open.
        Triangle(a, b, c, ua, ub, uc);
        Triangle(a, c, d, ua, uc, ud);
    }
    // Overrides the outward reference for single-sided shapes (the plane).
    void SetCenter(const Vec3& center) { center_ = center; }

    // Moves the vertices out, so this has to be the last call on a builder.
    Mesh Finish(const char* name) { return Mesh(std::move(vertices_), name); }

private:
    Color color_;
    Vec3 center_;
    std::vector<Vertex> vertices_;
};

// Angle 0 lies on +x and a quarter turn on +z.
Vec3 OnCircle(float angle, float radius, float y) {
    return Vec3(std::cos(angle) * radius, y, std::sin(angle) * radius);
}

// Side wall and caps of a solid of revolution given by its profile rings (radius, height).
void Revolve(FlatBuilder& b, const std::vector<Vec2>& profile, int segments) {
    // Fewer than three segments would enclose no volume, so a request for 1 gives a three-sided
    // solid.
    segments = std::max(segments, 3);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.f * kPi * float(s) / float(segments);
        const float a1 = 2.f * kPi * float(s + 1) / float(segments);
        const float u0 = float(s) / float(segments), u1 = float(s + 1) / float(segments);
        // Compares r + 1 because size() - 1 is unsigned and would wrap to a huge number for an
        // empty profile.
        for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
            const Vec2 p0 = profile[r], p1 = profile[r + 1];
            // v follows the ring index, not the height: a capsule with 3 cap rings has 8 profile
            // points, so its straight wall covers v from 3/7 to 4/7.
            const float v0 = float(r) / float(profile.size() - 1),
                        v1 = float(r + 1) / float(profile.size() - 1);
            const Vec3 a = OnCircle(a0, p0.x, p0.y), bb = OnCircle(a1, p0.x, p0.y);
            const Vec3 c = OnCircle(a1, p1.x, p1.y), d = OnCircle(a0, p1.x, p1.y);
            // A ring on the axis shrinks to a point, so a band touching a pole emits one triangle
            // per segment instead of two: a sphere of 12 segments and 8 rings has 12 * (6 * 2 + 2)
            // = 168. The limit is not zero because the sine of kPi is not exactly 0 in floating
            // point.
            if (p0.x > 1e-6f) b.Triangle(a, bb, c, {u0, v0}, {u1, v0}, {u1, v1});
            if (p1.x > 1e-6f) b.Triangle(a, c, d, {u0, v0}, {u1, v1}, {u0, v1});
        }
    }
}

// A flat disc closing a solid of revolution at height y.
void Cap(FlatBuilder& b, float radius, float y, int segments) {
    segments = std::max(segments, 3);
    const Vec3 center(0.f, y, 0.f);
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2.f * kPi * float(s) / float(segments);
        const float a1 = 2.f * kPi * float(s + 1) / float(segments);
        const Vec3 p0 = OnCircle(a0, radius, y), p1 = OnCircle(a1, radius, y);
        // Maps the disc onto the circle inscribed in the texture: the rim point at angle 0 gets
        // (1, 0.5). The radius is a divisor here, so it must not be zero.
        b.Triangle(center, p0, p1, {0.5f, 0.5f}, Vec2(p0.x, p0.z) / radius * 0.5f + 0.5f,
                   Vec2(p1.x, p1.z) / radius * 0.5f + 0.5f);
    }
}

}  // namespace

Mesh Box(const Color& color) {
    FlatBuilder b(color, Vec3(0.f));
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            // Two axes spanning this face, and its four corners.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::array<Vec3, 4> corners;
            // The two tables walk round the face's edge, the order Quad needs. For axis 1, u is z
            // and v is x, so the first corner at side 0.5 is (-0.5, 0.5, -0.5).
            const float du[4] = {-h, h, h, -h}, dv[4] = {-h, -h, h, h};
            for (int i = 0; i < 4; ++i) {
                corners[i][axis] = side;
                corners[i][u] = du[i];
                corners[i][v] = dv[i];
            }
            b.Quad(corners[0], corners[1], corners[2], corners[3]);
        }
    }
    return b.Finish("box");
}

Mesh Sphere(const Color& color, int segments, int rings) {
    // With one ring the profile would be just the two poles, and Revolve would emit nothing.
    rings = std::max(rings, 2);
    std::vector<Vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * float(r) / float(rings);  // 0 at the bottom pole
        profile.emplace_back(std::sin(phi) * 0.5f, -std::cos(phi) * 0.5f);
    }
    FlatBuilder b(color, Vec3(0.f));
    Revolve(b, profile, segments);
    return b.Finish("sphere");
}

Mesh Cylinder(const Color& color, int segments) {
    FlatBuilder b(color, Vec3(0.f));
    Revolve(b, {{0.5f, -0.5f}, {0.5f, 0.5f}}, segments);
    Cap(b, 0.5f, -0.5f, segments);
    Cap(b, 0.5f, 0.5f, segments);
    return b.Finish("cylinder");
}

Mesh Cone(const Color& color, int segments) {
    // Outward reference below the centre so that the sides and the base both orient correctly.
    FlatBuilder b(color, Vec3(0.f, -0.25f, 0.f));
    // The second profile point is the apex, with radius 0, so each segment of the side is a single
    // triangle.
    Revolve(b, {{0.5f, -0.5f}, {0.f, 0.5f}}, segments);
    Cap(b, 0.5f, -0.5f, segments);
    return b.Finish("cone");
}

Mesh Capsule(const Color& color, int segments, int capRings) {
    capRings = std::max(capRings, 1);
    // The cap centres sit at y = -0.25 and 0.25, which makes the total height 2 * (0.25 + 0.25) =
    // 1.
    const float radius = 0.25f, half = 0.5f - radius;
    std::vector<Vec2> profile;
    for (int r = 0; r <= capRings; ++r) {  // bottom cap, pole to equator
        const float phi = 0.5f * kPi * float(r) / float(capRings);
        profile.emplace_back(std::sin(phi) * radius, -half - std::cos(phi) * radius);
    }
    // The equator enters the profile a second time, now at y = 0.25 instead of -0.25; the band
    // between the two copies is the straight wall.
    for (int r = 0; r <= capRings; ++r) {  // top cap, equator to pole
        const float phi = 0.5f * kPi + 0.5f * kPi * float(r) / float(capRings);
        profile.emplace_back(std::sin(phi) * radius, half - std::cos(phi) * radius);
    }
    FlatBuilder b(color, Vec3(0.f));
    Revolve(b, profile, segments);
    return b.Finish("capsule");
}

Mesh Wedge(const Color& color) {
    const float h = 0.5f;
    const Vec3 bl(-h, -h, -h), br(h, -h, -h), fl(-h, -h, h), fr(h, -h, h);  // base corners
    const Vec3 tl(-h, h, -h), tr(h, h, -h);                                 // top back edge
    // The centroid of the solid, about (0, -0.17, -0.17). The origin would not do: it lies in the
    // plane of the slope, where the dot product in Triangle is zero and cannot tell outside from
    // inside.
    FlatBuilder b(color, Vec3(0.f, -h / 3.f, -h / 3.f));
    b.Quad(bl, br, fr, fl);  // base
    b.Quad(bl, br, tr, tl);  // back
    b.Quad(fl, fr, tr, tl);  // slope
    b.Triangle(bl, fl, tl);  // left side
    b.Triangle(br, fr, tr);  // right side
    return b.Finish("wedge");
}

Mesh Plane(const Color& color) {
    // A plane has no inside, so a reference point below it makes Triangle choose the +y normal.
    FlatBuilder b(color, Vec3(0.f, -1.f, 0.f));
    const float h = 0.5f;
    b.Quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    return b.Finish("plane");
}

Mesh Build(PrimitiveType type, const Color& color) {
    switch (type) {
        case PrimitiveType::Box:
            return Box(color);
        case PrimitiveType::Sphere:
            return Sphere(color);
        case PrimitiveType::Cylinder:
            return Cylinder(color);
        case PrimitiveType::Cone:
            return Cone(color);
        case PrimitiveType::Capsule:
            return Capsule(color);
        case PrimitiveType::Wedge:
            return Wedge(color);
        case PrimitiveType::Plane:
            return Plane(color);
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return Box(color);
}

std::optional<PrimitiveType> ParseType(std::string_view name) {
    std::string lower(name);
    // The character goes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "box" || lower == "cube") return PrimitiveType::Box;
    if (lower == "sphere") return PrimitiveType::Sphere;
    if (lower == "cylinder") return PrimitiveType::Cylinder;
    if (lower == "cone") return PrimitiveType::Cone;
    if (lower == "capsule") return PrimitiveType::Capsule;
    if (lower == "wedge") return PrimitiveType::Wedge;
    if (lower == "plane") return PrimitiveType::Plane;
    return std::nullopt;
}

// ParseType accepts each name returned here, so a type survives the trip to text and back; a
// "cube" comes back as "box".
const char* TypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return "box";
        case PrimitiveType::Sphere:
            return "sphere";
        case PrimitiveType::Cylinder:
            return "cylinder";
        case PrimitiveType::Cone:
            return "cone";
        case PrimitiveType::Capsule:
            return "capsule";
        case PrimitiveType::Wedge:
            return "wedge";
        case PrimitiveType::Plane:
            return "plane";
    }
    return "box";
}

// Builds a new mesh on each call, so callers that want to share one must keep the pointer.
std::shared_ptr<Mesh> MakeShared(std::string_view name, const Color& color) {
    std::optional<PrimitiveType> type = ParseType(name);
    if (!type) {
        Log::Error("Unknown primitive '{}'; using a box", name);
        type = PrimitiveType::Box;
    }
    return std::make_shared<Mesh>(Build(*type, color));
}

}  // namespace brisal::primitives
