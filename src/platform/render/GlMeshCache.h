#pragma once
// Vertex buffers of the meshes the renderer has drawn (internal to the GLES renderer), keyed by
// mesh id and re-uploaded when the mesh's revision changes. Entries whose mesh is gone are swept
// every so often, so the cache never keeps a mesh alive or points at a dead one.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace brisal {

struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei vertexCount = 0;
};

class GlMeshCache {
public:
    // The instance buffer is bound to every mesh's array for attributes 4..10.
    explicit GlMeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees buffers of meshes that no longer exist.
    void Sweep();
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        std::uint32_t revision = 0;
        GlMesh gl;
    };
    void Upload(Entry& entry, const Mesh& mesh);

    GLuint instanceBuffer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

// Float layout of one instance in the instance buffer: world matrix (16) then normal matrix (9).
constexpr int kInstanceFloats = 25;
// Points attributes 4..10 of the bound vertex array at instance `first` of the instance buffer.
void PointInstanceAttributes(GLuint instanceBuffer, std::size_t first);

}  // namespace brisal
