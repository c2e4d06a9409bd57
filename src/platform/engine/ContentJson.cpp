#include "platform/engine/ContentJson.h"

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

// A first pass over the text that builds nothing and stops at the first container opened past the
// limit. (The parser's callback could check depth while building, but it scans every array again
// at each element's end, which is quadratic in a long list of objects.)
class DepthCheck {
public:
    using number_integer_t = json::number_integer_t;
    using number_unsigned_t = json::number_unsigned_t;
    using number_float_t = json::number_float_t;
    using string_t = json::string_t;
    using binary_t = json::binary_t;

    bool tooDeep = false;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    bool number_float(number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool key(string_t&) { return true; }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return Close(); }
    // Syntax errors are reported by the parse that follows.
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

private:
    bool Open() {
        tooDeep = ++depth_ > kMaxContentDepth;
        return !tooDeep;
    }
    bool Close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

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
    DepthCheck depth;
    json::sax_parse(text, &depth, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    if (depth.tooDeep) return {std::nullopt, fmt::format("nested deeper than {} levels", kMaxContentDepth)};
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
