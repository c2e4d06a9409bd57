#pragma once
// Makes the GLES renderer's 2D textures (internal to it): scene targets, the shadow map, the ambient
// occlusion noise and colour textures all start the same way.

#include <GLES3/gl3.h>

namespace brisal {

struct GlTextureFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

inline constexpr GlTextureFormat kRgba8{GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
inline constexpr GlTextureFormat kRed8{GL_R8, GL_RED, GL_UNSIGNED_BYTE};
inline constexpr GlTextureFormat kR32ui{GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT};
inline constexpr GlTextureFormat kRg32ui{GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT};
inline constexpr GlTextureFormat kDepth24{GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};

// A bound texture of w x h with one filter for both directions and one wrap mode; pixels may be
// null (a render target) and are read tightly packed.
GLuint MakeGlTexture(GlTextureFormat format, int w, int h, GLint filter, GLint wrap = GL_CLAMP_TO_EDGE,
                     const void* pixels = nullptr);

}  // namespace brisal
