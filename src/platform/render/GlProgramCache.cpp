/*
 * Saves linked programs as files and turns them back into GL programs on a later run. KeyFor
 * hashes the driver text and both sources, PathFor turns that key into a file name, and Load and
 * Store move the bytes through Decode and Encode, which must agree on the header layout. The
 * constructor decides once whether the cache is enabled; while it is not, Load returns 0 and Store
 * does nothing. Read and write failures end as a miss or an unsaved program, leaving the caller to
 * compile from source.
 */
#include "platform/render/GlProgramCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"

namespace brisal {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'S', 'L', 'P', 'R', 'G', '1'};
// magic, key, format, binary length, binary checksum
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 8 + 4 + 4 + 8;

// Writes the lowest byte first whatever the machine's byte order: 0x1234 in 4 bytes becomes 34 12
// 00 00. Bits above the given width are dropped.
void Put(std::vector<unsigned char>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::uint64_t Get(const unsigned char* p, int bytes) {
    std::uint64_t value = 0;
    // Widened before shifting, because a shift of 32 or more on a plain int is undefined.
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t(p[i]) << (8 * i);
    return value;
}

std::string_view AsText(const std::vector<unsigned char>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Checks the size before allocating, so an oversized file costs no memory. The result is also
// false when the file cannot be opened or yields fewer bytes than its size promised.
bool ReadBounded(const std::string& path, std::vector<unsigned char>& out) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return false;  // no file: an ordinary miss
    if (size < kHeaderBytes || size > GlProgramCache::kMaxFileBytes) {
        Log::Warning("Shader cache: {} has an impossible size ({} bytes); ignoring it", path, size);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.resize(std::size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
    return bool(in);
}

}  // namespace

// Passing an earlier result as seed continues the same hash over more bytes. The multiplication
// wraps modulo 2^64, and reading bytes as unsigned stops values above 127 from being
// sign-extended.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Needs a current GL context when folder is not empty. The cache is enabled only once the driver
// reports a binary format and the folder exists or has been created.
GlProgramCache::GlProgramCache(std::string folder, std::string driver)
    : folder_(std::move(folder)), driver_(std::move(driver)) {
    if (folder_.empty()) return;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) {
        Log::Info("Shader cache: the driver offers no program binary format; compiling every launch");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        Log::Warning("Shader cache: cannot create {} ({}); compiling every launch", folder_, ec.message());
        return;
    }
    enabled_ = true;
}

std::uint64_t GlProgramCache::KeyFor(std::string_view vertexSource, std::string_view fragmentSource) const {
    // Lengths between the parts, so moving text from one part to the next changes the key.
    std::uint64_t h = HashBytes(driver_);
    // Sources "ab" and "c" are hashed as 2ab1c, while "a" and "bc" give 1a2bc; without the lengths
    // both would be abc.
    h = HashBytes(std::to_string(vertexSource.size()), h);
    h = HashBytes(vertexSource, h);
    h = HashBytes(std::to_string(fragmentSource.size()), h);
    return HashBytes(fragmentSource, h);
}

std::string GlProgramCache::PathFor(std::uint64_t key) const {
    char name[32];
    // Zero padding keeps names at 16 digits: key 255 gives 00000000000000ff.bin. That is 20
    // characters and a terminator, which fits the buffer.
    std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(key));
    return folder_ + "/" + name;
}

// Offsets are magic 0, key 8, format 16, length 20, checksum 24 and binary 32, so a 100-byte
// binary makes a 132-byte file. Decode reads the same offsets, so change the two together.
std::vector<unsigned char> GlProgramCache::Encode(std::uint64_t key, std::uint32_t format,
                                                  const std::vector<unsigned char>& binary) {
    std::vector<unsigned char> out(kMagic, kMagic + sizeof(kMagic));
    Put(out, key, 8);
    Put(out, format, 4);
    Put(out, binary.size(), 4);
    Put(out, HashBytes(AsText(binary)), 8);
    out.insert(out.end(), binary.begin(), binary.end());
    return out;
}

// The size test comes first because the later reads assume a full header. format is written only
// on success, but binary may already be filled when the checksum fails, so use it only after a
// true result.
bool GlProgramCache::Decode(const std::vector<unsigned char>& bytes, std::uint64_t key, std::uint32_t& format,
                            std::vector<unsigned char>& binary) {
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxFileBytes) return false;
    if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return false;
    const unsigned char* p = bytes.data() + sizeof(kMagic);
    // The key is checked inside the file as well as in its name, so a file copied to another key's
    // name is refused.
    if (Get(p, 8) != key) return false;
    const auto fileFormat = static_cast<std::uint32_t>(Get(p + 8, 4));
    const std::uint64_t length = Get(p + 12, 4);
    // The length must match exactly, which rejects both a cut-off file and one with extra bytes at
    // the end.
    if (length == 0 || length != bytes.size() - kHeaderBytes) return false;
    binary.assign(bytes.begin() + std::ptrdiff_t(kHeaderBytes), bytes.end());
    if (HashBytes(AsText(binary)) != Get(p + 16, 8)) return false;
    format = fileFormat;
    return true;
}

// On success the caller owns the returned program and must delete it.
GLuint GlProgramCache::Load(std::uint64_t key) const {
    if (!enabled_) return 0;
    const std::string path = PathFor(key);
    std::vector<unsigned char> bytes, binary;
    if (!ReadBounded(path, bytes)) return 0;
    std::uint32_t format = 0;
    if (!Decode(bytes, key, format, binary)) {
        Log::Warning("Shader cache: {} is damaged or from another build; compiling instead", path);
        return 0;
    }
    const GLuint program = glCreateProgram();
    // This takes the place of compiling and linking; whether the driver accepted the binary is
    // reported through the link status.
    glProgramBinary(program, GLenum(format), binary.data(), GLsizei(binary.size()));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A driver update can refuse its own old binaries: that is a miss, not an error.
        Log::Info("Shader cache: the driver refused {}; compiling instead", path);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void GlProgramCache::Store(std::uint64_t key, GLuint program) const {
    if (!enabled_ || !program) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // Applies the same size limit as reading, so a file that would be refused later is not
    // written.
    if (length <= 0 || std::size_t(length) + kHeaderBytes > kMaxFileBytes) return;
    std::vector<unsigned char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // The driver reports how much it really wrote; trimming keeps unused bytes out of the length
    // and checksum.
    binary.resize(std::size_t(written));
    const std::vector<unsigned char> bytes = Encode(key, format, binary);
    const std::string path = PathFor(key), temporary = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename. Writing to a second name leaves
        // any existing file for this key untouched until then.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            Log::Warning("Shader cache: cannot write {}", temporary);
            return;
        }
    }
    std::error_code ec;
    // Replaces an earlier file under the same key, including one that Load refused. The temporary
    // file is in the same folder, so no copy between file systems is needed.
    std::filesystem::rename(temporary, path, ec);
    if (ec) Log::Warning("Shader cache: cannot write {} ({})", path, ec.message());
}

}  // namespace brisal
