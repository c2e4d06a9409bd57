/*
 * Builds a GL program from two shader texts, or takes it from the binary cache, and owns it until
 * destruction or a move. The constructor tries the cache first, then compiles, links and stores
 * the result; id_ is set only on success, so a failed build stays at 0. Uniform remembers the
 * locations it has looked up, which belong to that one program and therefore move along with it.
 */
#include "platform/render/GlProgram.h"

#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/GlProgramCache.h"

namespace brisal {
namespace {

std::string InfoLog(GLuint object, bool isShader) {
    GLint length = 0;
    if (isShader)
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero. At least one zeroed char is kept, so an
    // object without a log gives an empty string.
    std::vector<char> text(std::size_t(length > 1 ? length : 1), '\0');
    if (isShader)
        glGetShaderInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    else
        glGetProgramInfoLog(object, GLsizei(text.size()), nullptr, text.data());
    std::string out(text.data());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// Returns 0 after logging the failure, with the shader already deleted; otherwise the caller must
// delete it.
GLuint Compile(std::string_view program, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader '{}' ({} stage) failed to compile: {}", program,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, true));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, const std::string& vertexSource,
                     const std::string& fragmentSource, const GlProgramCache* cache) {
    const bool cached = cache && cache->Enabled();
    const std::uint64_t key = cached ? cache->KeyFor(vertexSource, fragmentSource) : 0;
    // A hit skips compiling altogether; on 0 the build goes on from source.
    if (cached && (id_ = cache->Load(key)) != 0) return;
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is not tried once the vertex stage has failed, so a single error is
    // logged.
    const GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return;
    }
    const GLuint program = glCreateProgram();
    // The hint takes effect at the next link, so it has to come before glLinkProgram for the
    // binary to be retrievable by Store.
    if (cached) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, so this is right
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("Shader '{}' failed to link: {}", name, InfoLog(program, false));
        glDeleteProgram(program);
        return;
    }
    id_ = program;
    if (cached) cache->Store(key, program);
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// The source is left with id 0, so its destructor deletes nothing and its Uniform returns -1.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

GLint GlProgram::Uniform(const char* name) {
    if (!id_) return -1;
    auto it = uniforms_.find(std::string_view(name));
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    // A missing name is stored as -1 too, so GL is asked about each name once.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace brisal
