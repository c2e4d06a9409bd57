/*
 * Keeps a vertex array and a vertex buffer on the GPU for each mesh asked for. Get uploads a mesh
 * when it is new or its revision has changed and otherwise returns the stored handles; Sweep and
 * the destructor delete them. Each vertex array also refers to the shared instance buffer, at
 * first from instance 0, and PointInstanceAttributes moves it to another start. The GL context
 * must be current for all of this, the destructor included.
 */
#include "platform/render/GlMeshCache.h"

#include <cstddef>

namespace brisal {

GlMeshCache::~GlMeshCache() {
    for (auto& [id, entry] : entries_) {
        glDeleteVertexArrays(1, &entry.gl.vao);
        glDeleteBuffers(1, &entry.gl.vbo);
    }
}

// A matrix attribute takes one location per column, so the world matrix fills 4..7 and the normal
// matrix 8..10. Divisor 1 advances them once per instance instead of once per vertex.
void PointInstanceAttributes(GLuint instanceBuffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = kInstanceFloats * sizeof(float);
    // With first = 2 the base is 2 * 100 = 200 bytes, so attribute 4 starts at 200 and attribute 8
    // at 200 + 64 = 264.
    const std::size_t base = first * stride;
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + std::size_t(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + i, 1);
    }
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(8 + i);
        glVertexAttribPointer(
            8 + i, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + (16 + std::size_t(i) * 3) * sizeof(float)));
        glVertexAttribDivisor(8 + i, 1);
    }
}

// A changed mesh keeps its handles; glBufferData replaces the old contents, whatever the new size.
void GlMeshCache::Upload(Entry& entry, const Mesh& mesh) {
    if (!entry.gl.vao) {
        glGenVertexArrays(1, &entry.gl.vao);
        glGenBuffers(1, &entry.gl.vbo);
    }
    glBindVertexArray(entry.gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gl.vbo);
    const auto& vertices = mesh.Vertices();
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    PointInstanceAttributes(instanceBuffer_, 0);
    // Unbinding keeps later attribute calls from changing this mesh's array, so the caller must
    // bind the vao before drawing.
    glBindVertexArray(0);
    entry.gl.vertexCount = GLsizei(vertices.size());
    entry.revision = mesh.Revision();
}

// mesh must not be null. The returned reference survives the adding of other meshes, but not a
// Sweep that removes this entry.
const GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    auto [it, added] = entries_.try_emplace(mesh->Id());
    Entry& entry = it->second;
    if (added) entry.mesh = mesh;
    if (added || entry.revision != mesh->Revision()) Upload(entry, *mesh);
    return entry.gl;
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            glDeleteVertexArrays(1, &it->second.gl.vao);
            glDeleteBuffers(1, &it->second.gl.vbo);
            // erase returns the next entry, so the iterator advances only in the other branch.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace brisal
