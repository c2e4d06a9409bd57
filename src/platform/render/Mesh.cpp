/*
 * Keeps a mesh's triangles, bounds and revision in step. Replacing the vertices and repainting
 * them both end in Changed(), which raises the revision and recomputes the box. A new path that
 * edits vertices_ must do the same, or a renderer caching by id and revision goes on drawing the
 * old triangles.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

std::uint64_t NextMeshId() {
    // The counter is atomic, so meshes built on different threads still get different ids.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

Mesh::Mesh() : id_(NextMeshId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::string name) : name_(std::move(name)), id_(NextMeshId()) {
    SetVertices(std::move(vertices));
}

void Mesh::SetVertices(std::vector<Vertex> vertices) {
    if (vertices.size() % 3 != 0) {
        Log::Warning("Mesh '{}': {} vertices is not a whole number of triangles; the last {} dropped", name_,
                     vertices.size(), vertices.size() % 3);
        vertices.resize(vertices.size() - vertices.size() % 3);
    }
    vertices_ = std::move(vertices);
    Changed();
}

void Mesh::AssignVertices(const std::vector<Vertex>& vertices) {
    const std::size_t whole = vertices.size() - vertices.size() % 3;
    if (whole != vertices.size())
        Log::Warning("Mesh '{}': {} vertices is not a whole number of triangles; the last {} dropped", name_,
                     vertices.size(), vertices.size() % 3);
    // With 7 vertices, whole is 6. assign() reuses the existing capacity, so a steady size
    // allocates nothing.
    vertices_.assign(vertices.begin(), vertices.begin() + std::ptrdiff_t(whole));
    Changed();
}

void Mesh::SetColor(const Color& color) {
    for (Vertex& v : vertices_) v.color = color;
    Changed();
}

void Mesh::Changed() {
    ++revision_;
    if (vertices_.empty()) {
        // An empty mesh has no front() to start the box from.
        bounds_ = Aabb{};
        return;
    }
    bounds_.min = bounds_.max = vertices_.front().position;
    for (const Vertex& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
}

}  // namespace brisal
