/*
 * Creates a single-level 2D texture and leaves it bound, so callers can go on to set compare modes
 * or build mipmaps on it.
 */
#include "platform/render/GlTexture.h"

namespace brisal {

GLuint MakeGlTexture(GlTextureFormat format, int w, int h, GLint filter, GLint wrap, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows of one-byte texels may not fill a multiple of four bytes, which GL assumes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, w, h, 0, format.format, format.type, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

}  // namespace brisal
