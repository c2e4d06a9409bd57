#pragma once
// A line through a list of points drawn as a flat ribbon turned towards the camera: beams, trails,
// aiming guides. Width and colour run from the start to the end of the line. The line's material
// is its own instance, so a texture scrolling along it (the zapper beam's moving stripes) changes
// only this line; SetSharedMaterial makes several lines use one.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/RenderFrame.h"

namespace brisal {

class LineRenderer : public Component {
public:
    // Fields set by content.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // false: positions are in this object's local space
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    Color startColor{1.f};
    Color endColor{1.f};
    std::string texture;  // a procedural texture name; empty for untextured
    Vec2 textureTiling{1.f, 1.f};
    Vec2 textureScrollSpeed{0.f, 0.f};  // texture offset added per second of game time
    std::string blend = "additive";

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vec3& position);  // an index outside the line logs and does nothing
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void SetWidth(float start, float end);
    void SetColors(const Color& start, const Color& end);

    // The material this line draws with; changing it (tiling, offset, colour) shows at once.
    const std::shared_ptr<Material>& material();
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // One draw item with the ribbon facing cameraPosition: two triangles per segment. Nothing for
    // fewer than two points.
    void AppendDrawItems(std::vector<DrawItem>& items, const Vec3& cameraPosition) const;
    // The ribbon's triangles in world space, as AppendDrawItems would draw them.
    void BuildRibbon(std::vector<Vertex>& out, const Vec3& cameraPosition) const;

    void OnCreate() override;
    void OnUpdate() override;

private:
    Vec3 WorldPoint(size_t index) const;

    std::shared_ptr<Material> material_;
    std::shared_ptr<Mesh> mesh_;
    mutable std::vector<Vertex> vertices_;
};

}  // namespace brisal
