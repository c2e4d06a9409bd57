#include "platform/storage/RecordParser.h"

#include <fmt/format.h>

namespace brisal {
namespace {

using nlohmann::json;

// Reads the text without building anything and stops at the first fault or at a container
// nested past the limit.
class DepthCheck {
public:
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool start_array(std::size_t) { return Open(); }
    bool key(json::string_t&) { return true; }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error = e.what();
        return false;
    }

    std::string error;

private:
    bool Open() {
        if (++depth_ <= kMostRecordDepth) return true;
        error = fmt::format("it is nested more than {} levels deep", kMostRecordDepth);
        return false;
    }
    bool Close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
};

}  // namespace

ParsedRecord ParseRecord(std::string_view bytes) {
    ParsedRecord result;
    if (bytes.size() > kMostRecordBytes) {
        result.error =
            fmt::format("it is {} bytes, more than the {} a record may hold", bytes.size(), kMostRecordBytes);
        return result;
    }
    DepthCheck check;
    if (!json::sax_parse(bytes.begin(), bytes.end(), &check)) {
        result.error = check.error.empty() ? "it does not parse" : check.error;
        return result;
    }
    try {
        result.value = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace brisal
