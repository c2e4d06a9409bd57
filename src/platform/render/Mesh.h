#pragma once
// A triangle mesh held on the CPU: every three vertices make one triangle (no index list, so each
// face keeps its own flat normal and colour). Meshes are shared between draw items through
// shared_ptr; a renderer uploads a mesh the first time it draws it and again after it changes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Geometry.h"

namespace brisal {

struct Vertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Color color{1.f};
    Vec2 uv{0.f};
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::vector<Vertex> vertices, std::string name = {});

    const std::string& Name() const { return name_; }
    const std::vector<Vertex>& Vertices() const { return vertices_; }
    std::size_t TriangleCount() const { return vertices_.size() / 3; }
    const Aabb& Bounds() const { return bounds_; }

    // Replaces the triangles; a trailing partial triangle is dropped with a log warning.
    void SetVertices(std::vector<Vertex> vertices);
    // The same from a list the caller keeps (an effect's quads rebuilt each frame): copied into
    // the mesh's own storage, which is reused once it is large enough.
    void AssignVertices(const std::vector<Vertex>& vertices);
    // Paints every vertex with one colour (primitives are built white, then tinted).
    void SetColor(const Color& color);

    // A process-unique number and a counter bumped on every change: the renderer's upload cache
    // is keyed by these, so it never holds a pointer to a mesh.
    std::uint64_t Id() const { return id_; }
    std::uint32_t Revision() const { return revision_; }

private:
    void Changed();

    std::string name_;
    std::vector<Vertex> vertices_;
    Aabb bounds_;
    std::uint64_t id_;
    std::uint32_t revision_ = 0;
};

}  // namespace brisal
