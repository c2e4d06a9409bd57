/*
 * Draws a line through a list of points as a flat ribbon that turns to face the camera.
 * AppendDrawItems rebuilds the triangles in world space for the camera position it is given, puts
 * them into the mesh made in OnCreate and adds one draw item. The point, width and colour setters
 * only store values, which the next rebuild reads. The material is made on first need, by OnCreate
 * or material(), and OnUpdate scrolls its texture.
 */
#include "platform/render/LineRenderer.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/EffectMaterial.h"

namespace brisal {
namespace {

// Half the ribbon's width across the line at one point, turned towards the camera. Winding the
// triangles p - side, next - side, next + side makes their normals face the camera.
Vec3 Side(const Vec3& tangent, const Vec3& toCamera, float halfWidth) {
    // For a line along +x seen from +z this gives +y, across the view. It shrinks to zero when the
    // line points at the camera, and normalising that would give NaN.
    Vec3 side = glm::cross(toCamera, tangent);
    if (glm::dot(side, side) < 1e-10f)
        side = glm::cross(Vec3(0.f, 1.f, 0.f), tangent);  // looking along the line
    // Still zero when the tangent is vertical or has no length, as between repeated points, so a
    // fixed direction is used.
    if (glm::dot(side, side) < 1e-10f) side = Vec3(1.f, 0.f, 0.f);
    return glm::normalize(side) * halfWidth;
}

// Also holds below zero: floor(-0.25) is -1, so -0.25 becomes 0.75.
float Wrap01(float v) {
    return v - std::floor(v);
}

}  // namespace

void LineRenderer::OnCreate() {
    // A material made or set before this call is kept, and still receives the tiling below.
    if (!material_) material_ = MakeEffectMaterial("LineRenderer on " + name(), texture, blend);
    material_->SetTextureScale("_MainTex", textureTiling);
    mesh_ = std::make_shared<Mesh>();
}

void LineRenderer::OnUpdate() {
    if (textureScrollSpeed == Vec2(0.f) || !material_) return;
    // Wrapped into 0..1: the texture repeats there, and small numbers keep their precision.
    const Vec2 offset = material_->Offset() + textureScrollSpeed * Time::deltaTime();
    material_->SetTextureOffset("_MainTex", Vec2(Wrap01(offset.x), Wrap01(offset.y)));
}

const std::shared_ptr<Material>& LineRenderer::material() {
    if (!material_) material_ = MakeEffectMaterial("LineRenderer on " + name(), texture, blend);
    return material_;
}

void LineRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (!material) {
        Log::Warning("LineRenderer on {}: a null material was given; keeping the current one", name());
        return;
    }
    material_ = std::move(material);
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count would become a huge size_t, so it is held at 0 and empties the line.
    positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("LineRenderer on {}: position {} is outside its {} points", name(), index,
                     positionCount());
        return;
    }
    positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0.f);
    return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    startColor = start;
    endColor = end;
}

Vec3 LineRenderer::WorldPoint(size_t index) const {
    return useWorldSpace ? positions[index] : transform().TransformPoint(positions[index]);
}

void LineRenderer::BuildRibbon(std::vector<Vertex>& out, const Vec3& cameraPosition) const {
    out.clear();
    const size_t n = positions.size();
    if (n < 2) return;
    float total = 0.f;
    for (size_t i = 1; i < n; ++i) total += glm::distance(WorldPoint(i - 1), WorldPoint(i));

    struct Edge {
        Vec3 minus, plus, normal;
        Color color;
        float u;
    };
    Edge previous{};
    float along = 0.f;
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = WorldPoint(i);
        if (i > 0) along += glm::distance(WorldPoint(i - 1), p);
        // Goes by length, not by point count: with segments of 1 and 3 the middle point gets f =
        // 0.25, and widths from 1 to 3 make it 1.5 wide there. If all points coincide the length
        // is 0 and the index decides.
        const float f = total > 0.f ? along / total : static_cast<float>(i) / static_cast<float>(n - 1);
        // The tangent averages the two segments meeting here, so consecutive quads share an edge.
        const Vec3 tangent = WorldPoint(std::min(i + 1, n - 1)) - WorldPoint(i > 0 ? i - 1 : 0);
        const Vec3 toCamera = cameraPosition - p;
        const Vec3 side = Side(tangent, toCamera, 0.5f * (startWidth + (endWidth - startWidth) * f));
        const float distance = glm::length(toCamera);
        const Edge edge{p - side, p + side, distance > 1e-6f ? toCamera / distance : Vec3(0.f, 0.f, -1.f),
                        startColor + (endColor - startColor) * f, f};
        // Each point after the first closes a quad with the one before, so 4 points give 3 quads,
        // 18 vertices.
        if (i > 0) {
            const Vertex a{previous.minus, previous.normal, previous.color, {previous.u, 0.f}};
            const Vertex b{edge.minus, edge.normal, edge.color, {edge.u, 0.f}};
            const Vertex c{edge.plus, edge.normal, edge.color, {edge.u, 1.f}};
            const Vertex d{previous.plus, previous.normal, previous.color, {previous.u, 1.f}};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
        previous = edge;
    }
}

void LineRenderer::AppendDrawItems(std::vector<DrawItem>& items, const Vec3& cameraPosition) const {
    // There is no mesh until OnCreate has run, and fewer than two points span no ribbon.
    if (positions.size() < 2 || !mesh_) return;
    BuildRibbon(vertices_, cameraPosition);
    mesh_->AssignVertices(vertices_);
    items.push_back(EffectDrawItem(mesh_, material_, object().layer()));
}

}  // namespace brisal
