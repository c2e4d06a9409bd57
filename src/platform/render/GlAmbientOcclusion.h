#pragma once
// The screen-space ambient-occlusion pass (internal to the GLES renderer): occlusion from depth and
// normals with a hemisphere kernel and a noise tile, and a blur, both at half the scene's size; then
// the result is brought up to full size along depth edges and multiplied onto the camera's colour.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/render/AmbientOcclusionSettings.h"
#include "platform/render/Geometry.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlSceneTarget.h"

namespace brisal {

class GlAmbientOcclusion {
public:
    // source(name) gives a shader's text (the renderer's sources with any overrides applied).
    GlAmbientOcclusion(const std::function<std::string(std::string_view)>& source,
                       const GlProgramCache* cache = nullptr);
    ~GlAmbientOcclusion();
    GlAmbientOcclusion(const GlAmbientOcclusion&) = delete;
    GlAmbientOcclusion& operator=(const GlAmbientOcclusion&) = delete;

    bool Valid() const { return ssao_.Valid() && blur_.Valid() && apply_.Valid(); }
    // Darkens the target's colour inside viewport (target pixels). strength scales the settings'
    // intensity (the quality preset's effect strength).
    void Run(GlSceneTarget& target, const PixelRect& viewport, const Mat4& projection,
             const AmbientOcclusionSettings& settings, float strength, GLuint emptyVao);

private:
    GlProgram ssao_, blur_, apply_;
    GLuint noise_ = 0;
    std::map<int, std::vector<float>> kernels_;  // flattened xyz by sample count
};

}  // namespace brisal
