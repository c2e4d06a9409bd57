#include "platform/engine/ContentJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

#include "platform/engine/JsonDepth.h"

namespace brisal {

using nlohmann::json;

ContentText ReadContentFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return {std::nullopt, "missing", true};
    // A FIFO or a device would block or never end.
    if (!std::filesystem::is_regular_file(status)) return {std::nullopt, "not a regular file", false};
    // The size on disk refuses a huge file before anything is allocated; the read below is still
    // bounded, since a file can grow between the two.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxContentBytes)
        return {std::nullopt, fmt::format("larger than {} bytes", kMaxContentBytes), false};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot be opened", false};
    std::string bytes;
    // Sized to the file (plus one byte, to see growth), not to the cap: most content is a few KB.
    std::size_t want = ec ? std::size_t{64} << 10 : static_cast<std::size_t>(size) + 1;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(std::min(want, kMaxContentBytes + 1));
        in.read(bytes.data() + had, static_cast<std::streamsize>(bytes.size() - had));
        bytes.resize(had + static_cast<std::size_t>(in.gcount()));
        if (!in || bytes.size() > kMaxContentBytes) break;
        want = bytes.size() * 2;
    }
    if (bytes.size() > kMaxContentBytes)
        return {std::nullopt, fmt::format("larger than {} bytes", kMaxContentBytes), false};
    return {std::move(bytes), {}, false};
}

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what matters.
std::string WithoutExceptionTag(const char* what) {
    std::string s(what);
    if (!s.empty() && s.front() == '[') {
        const std::size_t close = s.find("] ");
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    return s;
}

}  // namespace

ContentJson ParseContentJson(std::string_view text) {
    if (text.size() > kMaxContentBytes)
        return {std::nullopt, fmt::format("larger than {} bytes", kMaxContentBytes)};
    if (JsonNestsDeeperThan(text, kMaxContentDepth, /*ignoreComments=*/true))
        return {std::nullopt, fmt::format("nested deeper than {} levels", kMaxContentDepth)};
    try {
        return {json::parse(text, nullptr, true, /*ignore_comments=*/true), {}};
    } catch (const json::parse_error& e) {
        return {std::nullopt, WithoutExceptionTag(e.what()), e.byte};
    } catch (const json::exception& e) {
        // A number too large for a double (1e400) is refused as out of range, not as a parse error.
        return {std::nullopt, WithoutExceptionTag(e.what())};
    }
}

}  // namespace brisal
