#include "platform/engine/ContentJson.h"

#include "platform/engine/JsonDepth.h"

#include <fmt/format.h>

#include <fstream>

namespace brisal {

using nlohmann::json;

ContentText ReadContentFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return {std::nullopt, "missing", true};
    // A FIFO or a device would block or never end.
    if (!std::filesystem::is_regular_file(status)) return {std::nullopt, "not a regular file", false};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot be opened", false};
    std::string bytes(kMaxContentBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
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
    if (text.size() > kMaxContentBytes) return {std::nullopt, fmt::format("larger than {} bytes", kMaxContentBytes)};
    if (JsonNestsDeeperThan(text, kMaxContentDepth, /*ignoreComments=*/true)) return {std::nullopt, fmt::format("nested deeper than {} levels", kMaxContentDepth)};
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
