#pragma once
// A linked GLSL ES program (internal to the GLES renderer). Building never throws: a compile or
// link failure logs one error with the driver's message and leaves the program invalid, and the
// renderer draws with its magenta fallback instead. With a cache, a program linked on an earlier
// launch by the same driver is loaded from its stored binary instead of being compiled.

#include <GLES3/gl3.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace brisal {

class GlProgramCache;

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource,
              const GlProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Valid() const { return id_ != 0; }
    GLuint Id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    // Location of a uniform (-1 if the program has none by that name; GL ignores writes to -1).
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    // Looked up by the caller's text without making a string of it (names past the short-string
    // length would allocate on every look-up).
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace brisal
