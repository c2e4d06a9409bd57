/*
 * Measures nesting by running the library's event parser over the text with a handler that keeps
 * just a depth counter. A handler method that returns false stops the parse, so the text after the
 * first container past the limit goes unread. The answer is then taken from the handler's flag.
 */
#include "platform/engine/JsonDepth.h"

#include <nlohmann/json.hpp>

namespace brisal {
namespace {

using nlohmann::json;

class DepthCheck {
public:
    explicit DepthCheck(int limit) : limit_(limit) {}

    bool tooDeep = false;

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(); }
    bool key(json::string_t&) { return true; }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

private:
    bool Open() {
        // With limit 2, "[[1],[2]]" peaks at depth 2 and passes, while the third bracket of "[[["
        // makes 3 and stops.
        tooDeep = ++depth_ > limit_;
        return !tooDeep;
    }
    bool Close() {
        --depth_;
        return true;
    }
    int limit_;
    int depth_ = 0;
};

}  // namespace

bool JsonNestsDeeperThan(std::string_view text, int limit, bool ignoreComments) {
    DepthCheck check(limit);
    // The result is ignored because it is false for a syntax error as well as for excess depth.
    json::sax_parse(text, &check, json::input_format_t::json, /*strict=*/true, ignoreComments);
    return check.tooDeep;
}

}  // namespace brisal
