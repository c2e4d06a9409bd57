#pragma once
// Linked program binaries kept across launches (internal to the GLES renderer), one file a program
// in a cache folder, named by a hash of the driver's identity and the program's sources: a new
// driver or a changed shader simply misses. The files are outside data: a file is used only when
// its size is within bounds and its header, hash and checksum match; anything else is ignored (and
// replaced after the program is compiled again).

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brisal {

class GlProgramCache {
public:
    // Larger files are never read; a driver's binaries for these shaders are far smaller.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // folder empty = no cache. driver identifies the driver build (vendor, renderer, version).
    GlProgramCache(std::string folder, std::string driver);

    bool Enabled() const { return enabled_; }
    std::uint64_t KeyFor(std::string_view vertexSource, std::string_view fragmentSource) const;

    // A linked program made from the stored binary for key, or 0 on a miss or a bad file.
    GLuint Load(std::uint64_t key) const;
    // Stores a linked program's binary under key (atomically: a half-written file is never read).
    void Store(std::uint64_t key, GLuint program) const;

    // The file format, exposed for tests: header then the driver's binary.
    static std::vector<unsigned char> Encode(std::uint64_t key, std::uint32_t format,
                                             const std::vector<unsigned char>& binary);
    // The binary and its format when bytes is a whole, undamaged file for key.
    static bool Decode(const std::vector<unsigned char>& bytes, std::uint64_t key, std::uint32_t& format,
                       std::vector<unsigned char>& binary);

private:
    std::string PathFor(std::uint64_t key) const;

    std::string folder_;
    std::string driver_;
    bool enabled_ = false;
};

// 64-bit FNV-1a, continuing from seed.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace brisal
